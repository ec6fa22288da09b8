/*
 * Ties text names to the game's types so that data can refer to them. Asset loaders come first,
 * then the names of the GameState values, then the components with the GameManager methods that
 * can be found by name. The level's components are added last by their own function.
 */
#include "game/GameComponents.h"

#include <typeinfo>

#include "engine/render/Material.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonAsset.h"
#include "game/level/LevelComponents.h"
#include "game/spine/ColorPallete.h"
#include "game/spine/DynamicPallete.h"
#include "game/spine/GameManager.h"
#include "game/spine/GameState.h"
#include "game/spine/MaterialLoader.h"
#include "game/spine/Preloader.h"
#include "game/spine/SocialSdkInitializer.h"

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  engine::RegisterJsonAssetLoader<ColorPallete>();
  // The renderer's own material loader wins when it has one.
  if (!engine::AssetRegistry::HasLoader(typeid(engine::Material))) RegisterMaterialAssetLoader();

  // The pairs are written by hand: a value added to GameState has no name here until it gets a
  // pair too.
  engine::EnumNames::Register<GameState>({{"MAIN_MENU", GameState::MAIN_MENU},
                                          {"GAMEPLAY", GameState::GAMEPLAY},
                                          {"ENDGAME", GameState::ENDGAME},
                                          {"PAUSE", GameState::PAUSE},
                                          {"FINISH", GameState::FINISH},
                                          {"FAILED", GameState::FAILED},
                                          {"LOADING", GameState::LOADING},
                                          {"TUTORIAL", GameState::TUTORIAL}});
  ComponentRegistry::Register<GameManager>("GameManager");
  // The string and the member pointer are independent, so renaming the C++ method leaves the
  // registered name as it was.
  ComponentRegistry::RegisterMethod<GameManager>("NextLevel", &GameManager::NextLevel);
  ComponentRegistry::RegisterMethod<GameManager>("ReloadLevel", &GameManager::ReloadLevel);
  ComponentRegistry::RegisterMethod<GameManager>("LoadLevelNumber", &GameManager::LoadLevelNumber);
  ComponentRegistry::RegisterMethod<GameManager>("TogglePause", &GameManager::TogglePause);
  ComponentRegistry::RegisterMethod<GameManager>("PlayerFailed", &GameManager::PlayerFailed);
  ComponentRegistry::RegisterMethod<GameManager>("PlayerWon", &GameManager::PlayerWon);
  ComponentRegistry::RegisterMethod<GameManager>("ResetData", &GameManager::ResetData);
  ComponentRegistry::RegisterMethod<GameManager>("ClearData", &GameManager::ClearData);
  ComponentRegistry::Register<Preloader>("Preloader");
  ComponentRegistry::Register<DynamicPallete>("DynamicPallete");
  ComponentRegistry::Register<SocialSdkInitializer>("SocialSdkInitializer");
  RegisterLevelComponents();
}
