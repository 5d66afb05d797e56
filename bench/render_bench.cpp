// Drawing cost of a busy frame with the software renderer (the slowest path the game may use), and
// the memory of the running showcase.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/FontSystem.h"
#include "platform/sdl/LineBreaks.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RenderCollector.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"

namespace qv {
namespace {

struct Target {
  Target() {
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<SdlRenderer>(sdl);
    renderer->SetSoftwareTarget(surface);
    Screen::SetSize(720, 1280);
  }
  ~Target() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<SdlRenderer> renderer;
};

double RssMb() {
  std::ifstream f("/proc/self/status");
  std::string key;
  while (f >> key) {
    if (key == "VmRSS:") {
      double kb;
      f >> kb;
      return kb / 1024.0;
    }
  }
  return 0;
}

// 500 sprites of battle sizes (blocks, heroes, enemies, bullets, effects) and 100 labels.
void BM_Frame500Sprites100Labels(benchmark::State& state) {
  HeadlessApp app(1);
  Target t;
  GameObject* cam = World::Create("Cam");
  cam->AddComponent<Camera>()->orthographicSize = 6.4f;
  const char* sprites[] = {"Block-8", "Hero-7", "Enemy-common", "Bullet", "HitFX", "Enemy-boss", "Bullet-Wild"};
  const float scales[] = {0.5f, 0.45f, 0.5f, 0.8f, 0.6f, 0.5f, 0.8f};
  for (int i = 0; i < 500; ++i) {
    GameObject* g = World::Create("S");
    int k = i % 7;
    g->transform.localPosition = {-3.2f + (i % 25) * 0.27f, -6 + (i / 25) * 0.6f, 0};
    g->transform.localScale = {scales[k], scales[k], 1};
    if (k == 3) g->transform.localRotation = static_cast<float>(i * 13 % 360);
    g->AddComponent<SpriteRenderer>(sprites[k])->sortingOrder = k;
  }
  GameObject* canvas = ui::CreateCanvas("C");
  for (int i = 0; i < 100; ++i) {
    auto* l = ui::CreateLabel(canvas, i % 2 ? "LEVEL " + std::to_string(i % 11) : std::to_string(1000 + i * 37), 24);
    RectOf(l->gameObject())->SetRect(10 + (i % 5) * 140, 20 + (i / 5) * 60, 130, 40);
    l->shadow = i % 3 == 0;
  }
  app.Frame();
  t.renderer->RenderWorld();  // textures and glyphs made once
  RenderFrame f;
  for (auto _ : state) {
    f = CollectFrame();
    t.renderer->Render(f);
    benchmark::DoNotOptimize(f.items.data());
  }
  state.counters["sprites"] = f.spriteCount;
  state.counters["labels"] = f.textCount;
  state.counters["rss_mb"] = RssMb();
}
BENCHMARK(BM_Frame500Sprites100Labels)->Unit(benchmark::kMillisecond);

// The showcase scene: collect and draw one frame; reports resident memory with everything cached.
void BM_ShowcaseFrame(benchmark::State& state) {
  HeadlessApp app(1);
  Target t;
  RegisterGameScenes();
  SceneManager::LoadScene("Showcase");
  app.Frames(30);
  t.renderer->RenderWorld();
  for (auto _ : state) {
    app.Frame();
    t.renderer->RenderWorld();
  }
  state.counters["rss_mb"] = RssMb();
  state.counters["textures"] = static_cast<double>(t.renderer->textureCount());
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond);

// Break opportunities of one wrapped guide line, as every frame's text layout asks for them: Thai
// (dictionary segmentation), Japanese (per-character rules) and English (spaces only, no ICU).
void BM_LineBreaks(benchmark::State& state) {
  const char* lines[] = {
      "ยินดีต้อนรับ ผู้บัญชาการ! นี่คือกระดานของคุณ ฮีโร่ของคุณจะต่อสู้จากที่นี่",
      "ようこそ、司令官！これがあなたのボードです。ヒーローたちはここから戦います。",
      "Welcome, commander! This is your board. Your heroes will fight from here.",
  };
  const auto cps = DecodeUtf8(lines[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(LineBreakOpportunities(cps));
  state.SetLabel(state.range(0) == 0 ? "th" : state.range(0) == 1 ? "ja" : "en");
}
BENCHMARK(BM_LineBreaks)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
