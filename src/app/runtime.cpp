#include "app/runtime.h"

#include "app/headless.h"
#include "platform/audio/audio_system.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"

namespace lw::app {

Runtime::Runtime(RuntimeDef def) {
  std::unique_ptr<StoreBackend> medium = def.storeMedium ? def.storeMedium() : nullptr;
  if (!medium) {
    auto memory = std::make_unique<MemoryStore>();
    memory_ = memory.get();
    medium = std::move(memory);
  }
  store_ = std::make_unique<Store>(std::move(medium));
  input_ = def.frontend ? def.frontend->input() : nullptr;
  if (!input_) {
    ownInput_ = std::make_unique<ScriptedInput>();
    input_ = ownInput_.get();
  }

  // The new engine starts the class-wide state afresh; what this run sets comes after.
  engine_ = std::make_unique<Engine>();
  Random::InitState(def.seed);
  // The product's settings, and through them the services' part, before anything runs.
  if (def.product) {
    ProductConfig::Set(*def.product);
  } else {
    ProductConfig::Get();
  }
  PlayerPrefs::Install(store_.get());
  Input::Install(input_);

  if (def.frontend) {
    def.frontend->Attach(*engine_);
  } else if (def.renderer) {
    engine_->AddSystem(def.renderer);
  } else if (def.nullRenderer) {
    nullRenderer_ = std::make_unique<NullRenderer>();
    Renderer::Install(nullRenderer_.get());
    engine_->AddSystem(nullRenderer_.get());
  }
  if (def.autopilot) {
    bot_ = MakeAutopilot();
    engine_->AddSystem(bot_.get());  // before the input poll
  }
  engine_->AddSystem(input_);
  if (def.ui) {
    ui_ = std::make_unique<UiSystem>();
    engine_->AddSystem(ui_.get());  // after the input poll, before game code reads the frame
  }
  for (EngineSystem* s : def.beforePhysics) engine_->AddSystem(s);
  if (def.physics) {
    physics_ = std::make_unique<PhysicsWorld>();
    engine_->AddSystem(physics_.get());
  }
  for (EngineSystem* s : def.afterPhysics) engine_->AddSystem(s);
  if (def.audio) {
    audio_ = AudioSystem::Create({.headless = def.headlessAudio});
    engine_->AddSystem(audio_.get());
  }
  for (EngineSystem* s : def.beforeStore) engine_->AddSystem(s);
  engine_->AddSystem(store_.get());
  engine_->SetBuildOrder(std::move(def.buildOrder));
}

Runtime::~Runtime() {
  StopEngine();
  if (Input::current() == input_) Input::Install(nullptr);
  ownInput_.reset();
  if (nullRenderer_ && Renderer::current() == nullRenderer_.get()) Renderer::Install(nullptr);
  store_.reset();  // commits what is queued and uninstalls itself
}

void Runtime::StopEngine() {
  engine_.reset();
  // The systems go with the engine that called them.
  audio_.reset();
  physics_.reset();
  ui_.reset();
  bot_.reset();
  autopilot_ = nullptr;
}

}  // namespace lw::app
