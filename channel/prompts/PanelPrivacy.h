// The privacy policy: the text of the policy document, fetched anew at every opening from the
// address in its context. Without a network, or with an answer it cannot read, the item's own
// text stays and Yes still closes it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

// The context of PanelPrivacy: the policy document's address.
struct AdvanceSettingData {
  std::string url;
  std::optional<std::string> title;
};

class PanelPrivacy : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelPrivacy";
  static constexpr const char* kPolicyPath = "/notice/policy/tovanelpolicy.json";
  static constexpr const char* kPolicyKey = "policyText";
  // Longer answers are not policies: they are refused before parsing.
  static constexpr size_t kMaxPolicyBytes = 256 * 1024;

  // Scheme and host (and port) of the maker's game-resource service, no path. A setting: tests
  // point it at the loopback server. No such service exists for this desktop build (".invalid"
  // never resolves), and nothing opens the privacy tip.
  static constexpr const char* kDefaultPolicyHost = "https://gameres.qfsdk.invalid";
  static inline std::string policyHost = kDefaultPolicyHost;
  // policyHost + kPolicyPath.
  static std::string policyUrl();
  // The text under "policyText" of the answer (a JSON object); none (logged) when the answer is
  // too long, does not parse, is not an object or lacks the key. Non-text values read as their
  // JSON text.
  static std::optional<std::string> readPolicyText(const std::string& answer);
  static void resetForTests();

  PanelPrivacy();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "隐私政策界面"; }
  void getExportNodeNames() override;
  // The context is an AdvanceSettingData.
  void onLoaded() override;

  void on_click_buttonYes();
  void on_click_comDesc();

  platform::ui::GButton* comDesc = nullptr;
  platform::ui::GButton* buttonYes = nullptr;
};
