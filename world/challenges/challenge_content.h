#pragma once
// Where challenge content lives and what a complete record is. Starters are at
// "Events/EventStarters/" + level + "/" + kind + "/" + number, courses at
// "Events/" + level + "/" + folder + "/" + number + "_" + kind.
#include <string>

namespace nl {

struct ChallengeRecord;
class SceneObject;

namespace challenge_content {

// The kinds the world places, in placing order, with how many of each.
struct KindCount {
    const char* type;
    int count;
};
inline constexpr KindCount kPlacedKinds[] = {
    {"TimeTrial", 7}, {"Parkour", 5}, {"SpeedCamera", 10}, {"DriftExtreme", 4}, {"StreetShow", 3}};

std::string StarterPath(int level, const std::string& type, const std::string& no);
// The course folder of a kind ("TimeTrials", ...); empty for speed cameras, which have none.
std::string CourseFolder(const std::string& type);
std::string CoursePath(int level, const std::string& folder, const std::string& type, const std::string& no);
// Empty when a starter's record and its course at this level are complete; otherwise what is wrong
// (an unknown kind, a negative stake or prize, a missing time limit or point requirement, a level
// beyond the prepared ones, a missing course, a course without checkpoints).
std::string RecordProblem(const ChallengeRecord& record, int level);

// Spawns each kind's starter at its stored level under eventsParent. A starter that is missing is
// skipped (logged when the stored level is not a finished challenge's); an incomplete one is
// skipped with a log line naming its resource. Returns how many were placed.
int PlaceStarters(SceneObject* eventsParent);

}  // namespace challenge_content
}  // namespace nl
