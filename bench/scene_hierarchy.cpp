// One frame (Update and LateUpdate of every component) of a scene the size the world will reach:
// 5,000 objects standing still in 1,000 street-lamp trees five deep, whose light and flare read
// their world pose and activity every frame as the renderer's helpers do, and 50 cars moving every
// frame, each with four wheels that read theirs.
#include <benchmark/benchmark.h>

#include "engine/game_loop.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace {

using namespace nl;

float sink = 0;

// Reads what a light or a wheel asks of its transform each frame.
class PoseReader : public Component {
public:
    void LateUpdate() override {
        const Vec3 p = transform->position();
        const Vec3 f = transform->forward();
        sink += p.x + f.z + (gameObject->activeInHierarchy() ? 1.0f : 0.0f);
    }
};

// Drives its car round a circle.
class Mover : public Component {
public:
    float phase = 0;
    void Update() override {
        phase += 0.01f;
        transform->SetPositionAndRotation({40 * std::cos(phase), 0.5f, 40 * std::sin(phase)},
                                          Quat::Euler(0, phase * kRad2Deg, 0));
    }
};

void BuildWorld(Scene& scene) {
    for (int i = 0; i < 1000; ++i) {
        SceneObject* pole = scene.CreateObject("Lamp");
        pole->transform.SetLocalPosition({static_cast<float>(i % 40) * 25.0f, 0, static_cast<float>(i / 40) * 25.0f});
        pole->transform.SetLocalEulerAngles({0, static_cast<float>(i * 7 % 360), 0});
        SceneObject* arm = scene.CreateObject("Arm", pole);
        arm->transform.SetLocalPosition({0, 8, 0});
        SceneObject* head = scene.CreateObject("Head", arm);
        head->transform.SetLocalPosition({1.5f, 0, 0});
        head->transform.SetLocalEulerAngles({80, 0, 0});
        scene.CreateObject("Light", head)->AddComponent<PoseReader>();
        scene.CreateObject("Flare", head)->AddComponent<PoseReader>();
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject* car = scene.CreateObject("Car");
        car->AddComponent<Mover>()->phase = static_cast<float>(i) * 0.125f;
        for (int w = 0; w < 4; ++w) {
            SceneObject* wheel = scene.CreateObject("Wheel", car);
            wheel->transform.SetLocalPosition({w % 2 ? 0.8f : -0.8f, -0.2f, w < 2 ? 1.3f : -1.3f});
            wheel->AddComponent<PoseReader>();
        }
    }
}

void BM_StaticWorldFrame(benchmark::State& state) {
    SceneManager::RegisterBuilder("BenchHierarchy", BuildWorld);
    Time::Reset();
    GameLoop loop;
    loop.Reset();
    Scene& scene = SceneManager::LoadSceneNow("BenchHierarchy");
    loop.Frame(1 / 60.f);
    for (auto _ : state) {
        scene.RunUpdate();
        scene.RunLateUpdate();
    }
    benchmark::DoNotOptimize(sink);
    SceneManager::Unload();
}
BENCHMARK(BM_StaticWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
