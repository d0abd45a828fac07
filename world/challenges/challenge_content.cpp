/*
 * Places the challenge starters on the map, each at the level the profile holds for it, and checks
 * that they can be played. PlaceStarters loads and instantiates each starter, then gives its
 * record to RecordProblem, which finds the matching course through CourseFolder and CoursePath and
 * looks for checkpoints in it. An empty answer means the record passed; other text is the reason
 * written to the log. Content that is missing or broken costs its own challenge, and the loop goes
 * on to the next.
 */
#include "world/challenges/challenge_content.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"

namespace nl::challenge_content {

// Level 2, "Parkour" and "1" give "Events/EventStarters/2/Parkour/1".
std::string StarterPath(int level, const std::string& type, const std::string& no) {
    return "Events/EventStarters/" + std::to_string(level) + "/" + type + "/" + no;
}

// An empty name marks a kind without a course, such as SpeedCamera, and RecordProblem stops
// looking there.
std::string CourseFolder(const std::string& type) {
    if (type == "TimeTrial") return "TimeTrials";
    if (type == "Parkour") return "Parkours";
    if (type == "StreetShow") return "StreetShows";
    if (type == "DriftExtreme") return "DriftExtremes";
    return "";
}

// The number comes before the kind in the last part: level 0, "TimeTrials", "TimeTrial" and "3"
// give "Events/0/TimeTrials/3_TimeTrial".
std::string CoursePath(int level, const std::string& folder, const std::string& type, const std::string& no) {
    return "Events/" + std::to_string(level) + "/" + folder + "/" + no + "_" + type;
}

namespace {
// Counts the checkpoints the course template's CheckPointKeeper lists, or -1 without one.
int CheckpointsIn(const nlohmann::json& node) {
    // A node's own components come before its children. A keeper whose list is missing or not an
    // array counts as 0, which ends the search just as a filled one does.
    if (node.contains("components") && node["components"].is_array())
        for (const auto& c : node["components"])
            if (c.value("type", "") == "CheckPointKeeper")
                return c.contains("checkpoints") && c["checkpoints"].is_array()
                           ? static_cast<int>(c["checkpoints"].size())
                           : 0;
    // Depth first: the first child with a keeper somewhere below it decides, and its later
    // siblings are not read.
    if (node.contains("children") && node["children"].is_array())
        for (const auto& ch : node["children"])
            if (int n = CheckpointsIn(ch); n >= 0) return n;
    return -1;
}
}  // namespace

// Returns the first problem found, so the order matters: plain values are checked first and the
// course template is loaded last. The level is the caller's, not one read from the record.
std::string RecordProblem(const ChallengeRecord& r, int level) {
    const std::string& t = r.eventType;
    const bool known = t == "TimeTrial" || t == "Parkour" || t == "StreetShow" || t == "DriftExtreme" ||
                       t == "SpeedCamera";
    if (!known) return "unknown kind \"" + t + "\"";
    if (r.eventNo.empty()) return "no challenge number";
    if (level < 0 || level >= ChallengeRunner::kPreparedLevels)
        return "level " + std::to_string(level) + " is beyond the prepared levels 0 to " +
               std::to_string(ChallengeRunner::kPreparedLevels - 1);
    if (r.loseCash < 0) return "a negative stake (" + std::to_string(r.loseCash) + ")";
    if (r.winCash < 0) return "a negative prize (" + std::to_string(r.winCash) + ")";
    if (r.winDiamond < 0) return "a negative diamond prize (" + std::to_string(r.winDiamond) + ")";
    // A drift contest in checkpoint mode needs no time limit, and neither does a parkour or a
    // speed camera.
    const bool clocked = t == "TimeTrial" || t == "StreetShow" || (t == "DriftExtreme" && !r.driftCheckpointMode);
    if (clocked && !(r.time > 0)) return "its time limit is " + std::to_string(r.time) + " s";
    if ((t == "StreetShow" || t == "DriftExtreme") && r.requiredPointsToComplete <= 0)
        return "it requires " + std::to_string(r.requiredPointsToComplete) + " points";
    // Zero laps are accepted here.
    if (t == "TimeTrial" && r.lap < 0) return "a negative lap count";
    const std::string folder = CourseFolder(t);
    // A speed camera is complete at this point.
    if (folder.empty()) return {};
    const std::string path = CoursePath(level, folder, t, r.eventNo);
    const Template* course = nullptr;
    try {
        // A null result means the course does not exist, while a ContentError means it exists but
        // cannot be used; each gets its own message.
        course = Resources::TryLoad(path);
    } catch (const ContentError& e) {
        return std::string("its course is broken: ") + e.what();
    }
    if (!course) return "its course \"" + path + "\" is missing";
    // Covers both a course without a keeper (-1) and a keeper with an empty list (0).
    if (CheckpointsIn(course->data) <= 0) return "its course \"" + path + "\" has no checkpoints";
    return {};
}

// Returns how many starters stayed on the map. With a null parent they are instantiated without
// one.
int PlaceStarters(SceneObject* eventsParent) {
    int placed = 0;
    for (const auto& kind : kPlacedKinds)
        for (int i = 0; i < kind.count; ++i) {
            const std::string no = std::to_string(i);
            // The key looks like "TimeTrialLevel0", and the number stored under it picks the level
            // folder the starter is loaded from.
            const std::string key = std::string(kind.type) + "Level" + no;
            const int level = Prefs::GetInt(key);
            const std::string path = StarterPath(level, kind.type, no);
            const Template* tpl = nullptr;
            try {
                tpl = Resources::TryLoad(path);
            } catch (const ContentError& e) {
                LogError(std::string("Challenge starter skipped: ") + e.what());
                continue;
            }
            // If 3 levels were prepared, a stored 3 would be skipped quietly, while 4 or -1 would
            // also be logged.
            if (!tpl) {
                // Just past the last prepared level the challenge is finished for good, and a kind
                // may have fewer challenges in content; a stored level outside the prepared ones is a
                // profile fault worth a line.
                if (level < 0 || level > ChallengeRunner::kPreparedLevels)
                    LogError("Challenge starter \"" + path + "\" is missing (" + key + " = " +
                             std::to_string(level) + "): the challenge is skipped");
                continue;
            }
            SceneObject* root = nullptr;
            try {
                root = eventsParent ? Resources::Instantiate(*tpl, eventsParent) : Resources::Instantiate(*tpl);
            } catch (const ContentError& e) {
                LogError(std::string("Challenge starter skipped: ") + e.what());
                continue;
            }
            auto* record = root->GetComponentInChildren<EventProperties>(true);
            std::string why = record ? RecordProblem(RecordOf(*record), level) : "it has no challenge record";
            if (!why.empty()) {
                LogError("Challenge starter \"" + path + "\" (" + key + ") skipped: " + why);
                // The record can only be read once the starter has been instantiated, so a refused
                // one has to be removed again. Its own scene is asked, since eventsParent may be
                // null.
                root->scene().Destroy(root);
                continue;
            }
            ++placed;
        }
    return placed;
}

}  // namespace nl::challenge_content
