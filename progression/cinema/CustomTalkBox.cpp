#include "progression/cinema/CustomTalkBox.h"

#include <cmath>

#include "platform/ui/GBasic.h"

using namespace platform::ui;

namespace {
// Characters of a UTF-8 text: every byte that does not continue a sequence starts one.
int codePoints(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void CustomTalkBox::getExportNodeNames() {
  spriteTalkBox = ExportViewTool::bind<GLoader>(*this, "spriteTalkBox");
  spriteRoleIcon = ExportViewTool::bind<GLoader>(*this, "spriteRoleIcon");
  textContent = ExportViewTool::bind<GRichTextField>(*this, "textContent");
  textRoleName = ExportViewTool::bind<GTextField>(*this, "textRoleName");
  groupRole = ExportViewTool::bind<GGroup>(*this, "groupRole");
}

void CustomTalkBox::init() {
  setVisible(false);
  setXY(kDesignX, kDesignY);
}

void CustomTalkBox::show() {
  if (groupRole) groupRole->setVisible(false);
  setVisible(true);
}

int CustomTalkBox::fillData(const T_CINEMA_CMD_TALK& talk) {
  if (talk.name != "null") {
    if (groupRole) {
      groupRole->setVisible(true);
      groupRole->setXY(talk.iconPos.x, talk.iconPos.y);
    }
    if (textRoleName) textRoleName->setText(talk.name);
    if (spriteRoleIcon) {
      spriteRoleIcon->setURL(talk.icon);
      float sx = std::fabs(spriteRoleIcon->scaleX());
      spriteRoleIcon->setScale(talk.overturn ? -sx : sx, spriteRoleIcon->scaleY());
    }
  } else if (groupRole) {
    groupRole->setVisible(false);
  }
  if (textContent) textContent->setText(talk.content);
  // a speed of 0 or below types at once (a negative one would give a negative time)
  if (talk.speed <= 0) return 0;
  return codePoints(talk.content) / talk.speed;
}

void CustomTalkBox::endTalk() { setVisible(false); }
