// "nightline profile ..." driven directly, with its output captured.
#include "profile/profile_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>

#include "engine/log.h"
#include "profile/prefs.h"
#include "profile/stored_values.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// Runs the profile command inside the test process and checks its return code, its two output
// streams and the profile file it leaves behind. Do puts the temporary profile's path in front of
// the arguments, captures both streams and returns them with the code as a Result. The codes
// tested are 0 for success, 1 for a file that is not a profile and 2 for wrong usage. Some tests
// then read through Prefs or from the file itself, so the tool is not judged by its own output
// alone.
struct Result {
    int rc;
    std::string out, err;
};

// Gives each test its own temporary profile, with the preferences closed so that the command does
// the opening.
class ProfileCommand : public ::testing::Test {
protected:
    test::TempProfile profile;
    void SetUp() override { Prefs::Close(); }  // the tool opens the file itself
    // The path goes in first, so a --profile among the test's own words comes as a second one,
    // after a valid path.
    Result Do(std::vector<std::string> args) {
        args.insert(args.begin(), {"--profile", profile.path()});
        std::ostringstream out, err;
        int rc = RunProfileCommand(args, out, err);
        return {rc, out.str(), err.str()};
    }
};

TEST_F(ProfileCommand, SetWritesAsTheGameDoesAndGetReadsAsTheGameDoes) {
    EXPECT_EQ(Do({"set", "Cash", "int", "-250"}).rc, 0);
    EXPECT_EQ(Do({"set", "DriveKM", "float", "0.97"}).rc, 0);
    EXPECT_EQ(Do({"set", "DistanceUnit", "text", "公里 KM"}).rc, 0);
    EXPECT_EQ(Do({"set", "010CurrentBodyColor", "colour", "1,0.5,0.25,1"}).rc, 0);

    EXPECT_EQ(Do({"get", "Cash"}).out, "-250\n");
    EXPECT_EQ(Do({"get", "DriveKM"}).out, "0.97\n");
    EXPECT_EQ(Do({"get", "DistanceUnit"}).out, "公里 KM\n");
    EXPECT_EQ(Do({"get", "010CurrentBodyColor", "--as", "colour"}).out, "1,0.5,0.25,1\n");
    EXPECT_EQ(Do({"get", "Cash", "--as", "float"}).out, "0\n");  // another kind reads as absent

    // Reads past the tool to show that it stored the kinds the game expects; a colour, for
    // example, is kept as the text that EncodeColor makes.
    Prefs::Open(profile.path());
    EXPECT_EQ(Prefs::GetInt("Cash"), -250);
    EXPECT_EQ(Prefs::GetFloat("DriveKM"), 0.97f);
    EXPECT_EQ(Prefs::GetString("010CurrentBodyColor"), EncodeColor({1, 0.5f, 0.25f, 1}));
    Prefs::Close();
}

TEST_F(ProfileCommand, GetOfACorruptValuePrintsTheAbsentValueAndTheLogLineOnStderr) {
    // The text does not decode to a colour. The command still returns 0 and prints what an absent
    // key would give, so standard output keeps its four numbers, and the complaint goes to the
    // error stream only.
    Do({"set", "C", "text", "AAAAgD8AAIA/AACAPwAAgD8A"});
    Result r = Do({"get", "C", "--as", "colour"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "0,0,0,0\n");
    EXPECT_EQ(r.err, "Corrupt preference file for C\n");

    // The bar inside the second element must survive the round trip without splitting it in two.
    Do({"set", "L", "text", *EncodeStringArray({"010", "a|b"})});
    EXPECT_EQ(Do({"get", "L", "--as", "textlist"}).out, "[\"010\",\"a|b\"]\n");
}

TEST_F(ProfileCommand, DumpListsEveryKeyWithItsKindAndDecodedValues) {
    Do({"set", "Cash", "int", "100"});
    Do({"set", "Speed", "float", "nan"});
    Do({"set", "W", "colour", "1,1,1,1"});
    Do({"set", "PlayerNames", "text", *EncodeStringArray({"A"})});
    Result r = Do({"dump"});
    ASSERT_EQ(r.rc, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.size(), 4u);
    EXPECT_EQ(j["Cash"], (nlohmann::json{{"kind", "int"}, {"value", 100}}));
    // JSON has no number for NaN, so the dump writes it as text.
    EXPECT_EQ(j["Speed"]["value"], "NaN");
    // A colour is stored as text, so that is its kind; the raw text stays under "value" and the
    // decoded numbers are added under "colour".
    EXPECT_EQ(j["W"]["kind"], "text");
    EXPECT_EQ(j["W"]["value"], "AAAAgD8AAIA/AACAPwAAgD8=");
    EXPECT_EQ(j["W"]["colour"], (nlohmann::json{1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(j["PlayerNames"]["textlist"], (nlohmann::json{"A"}));
}

TEST_F(ProfileCommand, RepairCareerRunsTheRepair) {
    // The career belongs to player "A", who owns car "010" with number "2". The rim key starts
    // with the car ID and number but lacks the player's name; after the repair the value can be
    // read under name, ID, number and field: "A" + "010" + "2" + "CurrentRimID".
    Do({"set", "PlayerNames", "text", *EncodeStringArray({"A"})});
    Do({"set", "AMyCarsID", "text", *EncodeStringArray({"010"})});
    Do({"set", "AMyCarsNo", "text", *EncodeStringArray({"2"})});
    Do({"set", "0102CurrentRimID", "text", "R07"});
    EXPECT_EQ(Do({"repair-career"}).rc, 0);
    EXPECT_EQ(Do({"get", "A0102CurrentRimID"}).out, "R07\n");
}

TEST_F(ProfileCommand, UsageErrorsReturnTwoAndCreateNothing) {
    // Removed first, so that the check at the end can tell whether a refused command created the
    // file.
    std::filesystem::remove(profile.path());
    // Covers a missing or unknown command, a missing key, unknown kinds, a number with trailing
    // text, a number too large for an int, a colour with three parts and a surplus argument.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"get"},
                                               {"get", "K", "--as", "double"},
                                               {"set", "K", "int", "12x"},
                                               {"set", "K", "int", "9999999999"},
                                               {"set", "K", "colour", "1,2,3"},
                                               {"set", "K", "blob", "x"},
                                               {"dump", "extra"},
                                               // Empty is no path (not "the player's own profile").
                                               {"--profile", "", "dump"}}) {
        Result r = Do(args);
        EXPECT_EQ(r.rc, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(r.err.find("usage: nightline profile"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(profile.path()));
}

TEST_F(ProfileCommand, AFileThatIsNotAProfileReturnsOneAndNamesIt) {
    std::ofstream(profile.path(), std::ios::trunc) << "not a database";
    Result r = Do({"set", "Cash", "int", "1"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "profile " + profile.path() + ": not a Nightline profile; left untouched\n");
    // The file is read back whole, because the refusal also promises that its contents were not
    // touched.
    std::ifstream in(profile.path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database");
}

// An output that fails on its first write, as a closed pipe would.
struct FailingBuffer : std::streambuf {
    // The buffer has no space of its own, so the first character written already lands here, and
    // returning end-of-file reports the write as failed.
    int overflow(int) override { return traits_type::eof(); }
};

TEST_F(ProfileCommand, TheGamesProfileAndLogComeBackAfterTheCommandEvenWhenItThrows) {
    // Created after SetUp has closed the fixture's profile. Cash is stored in this one, while the
    // command is given the fixture's path, so the two cannot be confused in the checks.
    test::TempProfile game;  // the profile the game had open before the tool ran
    Prefs::SetInt("Cash", 7);
    for (bool throws : {false, true}) {
        LogCapture log;
        std::ostringstream err;
        FailingBuffer failing;
        std::ostream broken(&failing);
        // Makes the stream throw ios_base::failure once a write fails. "dump" writes its result
        // there and so ends by an exception, while "repair-career" returns 0 on the same stream;
        // the two passes cover both ways out of the command.
        broken.exceptions(std::ios::badbit);
        const std::vector<std::string> args = {"--profile", profile.path(),
                                               throws ? "dump" : "repair-career"};
        if (throws)
            EXPECT_THROW(RunProfileCommand(args, broken, err), std::ios_base::failure);
        else
            EXPECT_EQ(RunProfileCommand(args, broken, err), 0);
        // Written after the command has ended: the line has to reach the capture installed before
        // it, and not err, where log lines go while the command runs.
        Log("after the command");
        EXPECT_TRUE(log.Contains("after the command")) << "throws " << throws;
        EXPECT_EQ(err.str().find("after the command"), std::string::npos) << "throws " << throws;
        EXPECT_EQ(Prefs::Path(), game.path()) << "throws " << throws;
        EXPECT_EQ(Prefs::GetInt("Cash"), 7) << "throws " << throws;
    }
}

}  // namespace
}  // namespace nl
