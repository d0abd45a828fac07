/*
 * Measures a car's acceleration, top speed and braking distance by running the real game loop
 * without a player. The command copies a profile into an in-memory store, optionally selects a car
 * there, and then calls RunCarTest, which loads the arena and sets the controller's inputs itself.
 * The run has three phases on one simulated clock: settling, full throttle, and braking if 100
 * km/h was reached. Results start at -1 where a value may never be measured, and the printing and
 * the exit code rely on that.
 */
#include "car/car_test_tool.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "car/car_hub.h"
#include "car/car_records.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/tools.h"
#include "profile/prefs.h"

namespace nl {

namespace {
// At 0.02 s a frame, the 60 s of throttle take about 3000 frames, however long they last in real
// time.
constexpr float kStep = 0.02f;  // one physics step a frame
constexpr float kSettle = 1.0f, kThrottle = 60.0f, kBrakeLimit = 30.0f;

int Usage(const std::string& why) {
    std::cerr << "nightline cartest: " << why << "\nusage: nightline cartest [--profile PATH] [--car ID]\n";
    // 2 marks a wrong command line; 1 is for a run that failed or never reached 100 km/h.
    return 2;
}

// The player's profile is only read: its keys are copied into an in-memory store that the test may
// change (a fresh profile gets its starting car, --car picks the car) and then forgets.
void CopyProfileToMemory(const std::string& path) {
    std::vector<std::pair<std::string, StoredValue>> keys;
    // A missing file leaves the list empty, so the test starts from a blank store. The keys are
    // read out before Prefs switches to memory.
    if (std::filesystem::exists(path)) keys = KvStore::Open(path)->All();
    Prefs::OpenInMemory();
    for (const auto& [key, v] : keys) {
        switch (v.kind) {
            case ValueKind::Int:
                Prefs::Store().SetInt(key, v.i);
                break;
            case ValueKind::Float:
                Prefs::Store().SetFloat(key, v.f);
                break;
            case ValueKind::Text:
                Prefs::Store().SetText(key, v.text);
                break;
        }
    }
}
}  // namespace

CarTestResult RunCarTest() {
    CarTestResult r;
    // Clears the static hub state before the scene loads, through the installed hook if there is
    // one and otherwise by the three resets.
    if (CarHub::resetHub) {
        CarHub::resetHub();
    } else {
        CarHub::ResetProgression();
        CarHub::ResetCars();
        CarHub::ResetWorld();
    }
    Time::Reset();
    GameLoop loop;
    loop.Reset();
    Scene& scene = SceneManager::LoadSceneNow("Arena");
    if (scene.controller) scene.controller->SetEnabled(false);  // the test drives, not the input axes
    VehicleController* c = CarHub::carController;
    r.carID = CarHub::currentCarID;
    // Taken after loading, so the load does not count towards the simulation's speed. std::clock
    // measures processor time, not wall time.
    const std::clock_t cpu0 = std::clock();
    double t = 0;
    auto frame = [&] {
        loop.Frame(kStep);
        t += kStep;
    };
    while (t < kSettle) frame();
    const double start = t;
    c->gasInput = 1;
    while (t - start < kThrottle) {
        frame();
        r.topSpeed = std::max(r.topSpeed, c->speed);
        // Only the first crossing is stored, since the value is no longer negative afterwards. The
        // time is a multiple of the step: crossing in the 250th frame gives 5.00 s.
        if (r.zeroToHundred < 0 && c->speed >= 100) r.zeroToHundred = static_cast<float>(t - start);
    }
    if (r.zeroToHundred >= 0) {
        c->gasInput = 0;
        c->brakeInput = 1;
        const double brakeStart = t;
        Vec3 from;
        bool counting = false;
        while (t - brakeStart < kBrakeLimit) {
            const Vec3 at = CarHub::carObject->transform.position();
            // The car may start braking well above 100 km/h, say at 180; the distance counts from
            // the first frame at or below 100.
            if (!counting && c->speed <= 100) counting = true, from = at;
            // A direction of -1 ends the measurement too, in case no frame catches the speed below
            // 0.5. The result is the straight line between the two points; if the time limit comes
            // first, it stays at -1.
            if (counting && (c->speed < 0.5f || c->direction == -1)) {
                r.hundredToZero = Vec3::Distance(from, at);
                break;
            }
            frame();
        }
    }
    r.cpuSeconds = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    r.simSeconds = t;
    SceneManager::Unload();
    return r;
}

void RegisterCarTestTool() {
    RegisterTool("cartest", [](const std::vector<std::string>& args) -> int {
        std::string profile, car;
        for (std::size_t i = 0; i < args.size(); ++i) {
            // An option in last place has no value to take and falls through to the usage message.
            if (args[i] == "--profile" && i + 1 < args.size() && !args[i + 1].empty())
                profile = args[++i];
            else if (args[i] == "--car" && i + 1 < args.size())
                car = args[++i];
            else
                return Usage("unknown or incomplete option \"" + args[i] + "\"");
        }
        // Log lines go to stderr, so stdout holds only the result lines.
        SetLogSink([](std::string_view line, bool) { std::cerr << line << "\n"; });
        try {
            CopyProfileToMemory(profile.empty() ? DefaultProfilePath() : profile);
            if (!car.empty()) {
                // Names a missing template before anything is built.
                const StockCarProperties& scp = LoadStockCarProperties(car);
                EnsureStartingCar();
                // A car the profile never owned gets its showroom set-up; its upgrade keys stay absent.
                if (!Prefs::Raw(car + "CurrentRimID")) WriteCarSetUpValues(scp);
                // Written after EnsureStartingCar, so the car asked for is the one left selected.
                Prefs::SetString("CurrentCarID", car);
            }
            const CarTestResult r = RunCarTest();
            char line[128];
            std::cout << "car: " << r.carID << "\n";
            if (r.zeroToHundred < 0) {
                std::cout << "0-100 km/h: never\n";
            } else {
                std::snprintf(line, sizeof line, "0-100 km/h: %.2f s\n", r.zeroToHundred);
                std::cout << line;
            }
            std::snprintf(line, sizeof line, "top speed: %.1f km/h\n", r.topSpeed);
            std::cout << line;
            if (r.hundredToZero < 0) {
                std::cout << "100-0 km/h: never\n";
            } else {
                std::snprintf(line, sizeof line, "100-0 km/h: %.1f m\n", r.hundredToZero);
                std::cout << line;
            }
            // The lower bound avoids dividing by zero when the clock has not ticked. 90 simulated
            // seconds in 1.5 s of processor time print 60.
            std::snprintf(line, sizeof line, "sim/cpu: %.0f\n", r.simSeconds / std::max(r.cpuSeconds, 1e-6));
            std::cout << line;
            Prefs::Close();
            return r.zeroToHundred < 0 ? 1 : 0;
        } catch (const std::exception& e) {
            std::cerr << "nightline cartest: " << e.what() << "\n";
            Prefs::Close();
            return 1;
        }
    });
}

}  // namespace nl
