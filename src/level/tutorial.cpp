// The tutorial's sequences over the first level played (to be filled in: for now each ends at once).
#include "level/game_manager.h"

namespace level {

void GameManager::isTutorial() {}

engine::Sequence GameManager::TutorialInit() { co_return; }
engine::Sequence GameManager::TutorialStepZero() { co_return; }
engine::Sequence GameManager::TutorialStepOne() { co_return; }
engine::Sequence GameManager::TutorialStepTwo() { co_return; }
engine::Sequence GameManager::TutorialStepThree() { co_return; }
engine::Sequence GameManager::TutorialStepFour() { co_return; }
engine::Sequence GameManager::TutorialStepFive() { co_return; }
engine::Sequence GameManager::TutorialStepSix() { co_return; }
engine::Sequence GameManager::TutorialStepEight() { co_return; }
engine::Sequence GameManager::TutorialStepNine() { co_return; }
engine::Sequence GameManager::TutorialStepTen() { co_return; }
engine::Sequence GameManager::TutorialFinish() { co_return; }

}  // namespace level
