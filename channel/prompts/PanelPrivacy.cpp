/*
 * Shows a policy document, fetched over the web, in a button's title. onLoaded() takes the address
 * from the context and sends the request; the answer goes through readPolicyText(), and only a
 * readable one replaces the title. policyHost is shared by all instances and is read when
 * policyUrl() builds an address, so changing it later does not affect a panel already opened.
 */
#include "channel/prompts/PanelPrivacy.h"

#include <any>

#include "channel/web/QFWebRequest.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"

namespace {
const int kResetHook = platform::registerResetHook("PanelPrivacy", [] { PanelPrivacy::resetForTests(); });
constexpr const char* kLogUnreadable = "PanelPrivacy: policy answer not read: ";
constexpr const char* kLogNoWeb = "PanelPrivacy: no web requests, the policy text stays";

// Strips every trailing slash because kPolicyPath begins with one: "host//" becomes "host".
std::string withoutTrailingSlash(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}
}  // namespace

void PanelPrivacy::resetForTests() {
  (void)kResetHook;
  policyHost = kDefaultPolicyHost;
}

std::string PanelPrivacy::policyUrl() { return withoutTrailingSlash(policyHost) + kPolicyPath; }

std::optional<std::string> PanelPrivacy::readPolicyText(const std::string& answer) {
  auto refuse = [](const char* why) -> std::optional<std::string> {
    platform::log::warning(std::string(kLogUnreadable) + why);
    return std::nullopt;
  };
  // An answer of exactly 262144 bytes still passes.
  if (answer.size() > kMaxPolicyBytes) return refuse("too long");
  auto doc = platform::codec::tryParseJson(answer);
  if (!doc) return refuse("not JSON");
  if (!doc->is_object()) return refuse("not an object");
  auto it = doc->find(kPolicyKey);
  if (it == doc->end() || it->is_null()) return refuse("no policyText");
  if (it->is_string()) return it->get<std::string>();
  return platform::codec::dumpJson(*it);
}

PanelPrivacy::PanelPrivacy() {
  panelLayer = PANEL_LAYER::TOP;
  bOpenAndCloseAnim = true;
}

void PanelPrivacy::getExportNodeNames() {
  comDesc = ExportViewTool::bindButton(*this, "comDesc", [this] { on_click_comDesc(); });
  buttonYes = ExportViewTool::bindButton(*this, "buttonYes", [this] { on_click_buttonYes(); });
}

void PanelPrivacy::onLoaded() {
  // The pointer form of any_cast yields null for a wrong or empty context instead of throwing; the
  // panel then keeps its own text.
  const auto* setting = std::any_cast<AdvanceSettingData>(&context);
  if (!setting) return;
  if (!QFWebRequest::Inst) {
    platform::log::warning(kLogNoWeb);
    return;
  }
  // The answer can arrive after the panel is gone, so the callback holds a handle it can test
  // instead of this.
  auto self = handle<PanelPrivacy>();
  QFWebRequest::Inst->GetRequest(setting->url, [self](bool ok, const std::string& text) {
    // An answer after the screen closed changes nothing.
    if (!ok || !self || self->isDisposed()) return;
    if (auto policy = readPolicyText(text)) self->comDesc->setTitle(*policy);
  });
}

void PanelPrivacy::on_click_buttonYes() { close(false); }

void PanelPrivacy::on_click_comDesc() { platform::log::info("---> on_click_comDesc"); }
