// The garage camera: each menu shows the car from its own pose, whatever the player did before, and
// the turntable turns the car itself, not only the floor under it.
#include <sstream>

#include "garage_fixture.h"

namespace nl::test {
namespace {

struct Pose {
    Vec3 position, forward;  // the camera's, in the shown car's frame
};

class CameraViews : public Garage {
protected:
    void SetUp() override {
        Garage::SetUp();
        Open();
        Prefs::SetInt("Cash", 10000000);
        Call("DisableCareerCreatedParent");
    }
    // Runs a step: an operation, or a car ID to browse to in the car menu, or "buy 020" (browse,
    // buy and close the purchase notice); each step is given time to finish its camera move.
    void Step(const std::string& step) {
        if (step.rfind("buy ", 0) == 0) {
            BrowseTo(step.substr(4));
            Call("BuyCar");
            Call("ConfirmYes");
            Call("ClosePurchased");
        } else if (std::isdigit(static_cast<unsigned char>(step[0]))) {
            BrowseTo(step);
        } else {
            const auto space = step.find(' ');
            if (space == std::string::npos)
                Call(step);
            else
                Call(step.substr(0, space), step.substr(space + 1));
        }
        Seconds(0.4f);
    }
    Pose CameraInCarFrame() {
        const Transform& car = mg->showroom->shownCar()->transform;
        const Transform& cam = mg->myCamera->transform;
        return {car.InverseTransformPoint(cam.position()), car.InverseTransformDirection(cam.forward())};
    }
    Pose After(const std::vector<std::string>& steps) {
        for (const std::string& s : steps) Step(s);
        Seconds(2.5f);  // every move has ended
        return CameraInCarFrame();
    }
};

std::string Path(const std::vector<std::string>& steps) {
    std::ostringstream o;
    for (const std::string& s : steps) o << s << " > ";
    return o.str();
}

void ExpectSamePose(const Pose& got, const Pose& want, const std::string& path) {
    EXPECT_LT((got.position - want.position).Magnitude(), 0.02f)
        << path << "camera at " << got.position.x << ", " << got.position.y << ", " << got.position.z
        << " in the car's frame, not " << want.position.x << ", " << want.position.y << ", "
        << want.position.z;
    EXPECT_GT(Vec3::Dot(got.forward, want.forward), 0.9998f) << path << "camera looks another way";
}

TEST_F(CameraViews, TheRimEditorShowsTheWheelFromOnePoseAfterAnyOrderOfSteps) {
    const Pose want = After({"OpenCars", "OpenRims"});
    // Outside the car, by its side: not within the body.
    EXPECT_GT(std::abs(want.position.x), 1.5f) << "camera inside the car";
    const std::vector<std::vector<std::string>> orders = {
        {"BackButton", "buy 020", "010", "OpenUpgrade", "UpgradeEngine", "UpgradeTurbo", "BackButton",
         "OpenFullMetal", "MetalSwatch 3", "ConfirmationAskCustomization", "ConfirmYes", "OpenRims"},
        {"BackButton", "OpenCars", "LookButton", "BackButton", "OpenRims"},
        {"BackButton", "DriveButton", "BackButton", "OpenCars", "OpenParts", "OpenSpoilers", "OpenRims"},
        {"BackButton", "OpenCars", "OpenTuningStance", "BackButton", "OpenVinyls", "OpenRims"},
        {"BackButton", "OpenCars", "OpenUpgrade", "OpenRims"},
    };
    for (const auto& steps : orders) {
        // The car menu in between lets the turntable take the car round to another angle.
        Step("BackButton");
        Seconds(1.3f);
        ExpectSamePose(After(steps), want, Path(steps));
    }
}

TEST_F(CameraViews, EveryMenuHasOnePoseWhereverTheCameraComesFrom) {
    // Where the car rests (the turntable stops for it) the pose is taken in the car's frame; the
    // other menus keep the turntable turning, so theirs is the camera's in the room.
    struct Case {
        const char* open;
        bool carAtRest;
    };
    const std::vector<std::string> from[] = {
        {"OpenCars"}, {"OpenCars", "OpenRims"}, {"OpenCars", "LookButton"}, {"OpenCars", "OpenTuningStance"}};
    for (auto c :
         {Case{"OpenUpgrade", false}, {"DriveButton", false}, {"OpenVisual", false}, {"OpenParts", true}}) {
        std::optional<Pose> first;
        for (const auto& steps : from) {
            Open();
            Call("DisableCareerCreatedParent");
            for (const std::string& s : steps) Step(s);
            After({c.open});
            const Transform& cam = mg->myCamera->transform;
            const Pose p = c.carAtRest ? CameraInCarFrame() : Pose{cam.position(), cam.forward()};
            if (!first)
                first = p;
            else
                ExpectSamePose(p, *first, Path(steps) + c.open + ": ");
        }
    }
}

TEST_F(CameraViews, TheTurntableTurnsTheCarWithIt) {
    Call("OpenCars");
    Seconds(0.5f);
    const Transform& car = mg->showroom->shownCar()->transform;
    const Quat start = car.rotation();
    Seconds(2);
    EXPECT_GT(Quat::Angle(start, car.rotation()), 10.0f) << "the car stood still on a turning floor";
    EXPECT_LT(Quat::Angle(mg->carPosition->transform.rotation(), car.rotation()), 0.5f)
        << "the car turned apart from its mount";
}

}  // namespace
}  // namespace nl::test
