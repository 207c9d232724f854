#include "battle/entity/EntityWall.h"

#include "battle/controller/GameManager.h"
#include "platform/scene/GameObject.h"

void EntityWall::OnEntityLoaded() {
  EntityBuilding::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* hint = view ? view->findChild(kFingerName) : nullptr;
  finger = platform::Ptr<platform::GameObject>::from(hint);
  if (hint && !GameManager::isFirstGame()) hint->setActive(false);
}
