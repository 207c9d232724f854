// A scheme of an ad slot: the templates to draw from, by weight. A request that reaches it
// draws a template and opens it; when the template fails, the next draw comes from the ones left.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvDraw.h"

namespace QFSDK::Base::Ad {

class QFAdvAD;
class QFAdvDelegate;
class QFAdvItem;
class QFAdvTemplate;

class QFAdvScheme : public std::enable_shared_from_this<QFAdvScheme> {
 public:
  static constexpr const char* TAG = "trimAd/QFAdvScheme";
  // The template of the current show list under an id, or null.
  using TemplateLookup = std::function<std::shared_ptr<QFAdvTemplate>(const std::string& templateId)>;

  QFAdvScheme(const platform::Json& schemeData, const TemplateLookup& lookup);

  std::shared_ptr<QFAdvAD> createAdvAD(const std::shared_ptr<QFAdvItem>& advItem);
  void openAdv(const std::shared_ptr<QFAdvDelegate>& dele);

  platform::Json schemeData;
  bool initSuccess = false;
  // These three are aligned by index and hold only templates that were found.
  std::vector<std::string> tids;
  std::vector<std::shared_ptr<QFAdvTemplate>> templates;
  std::vector<int> tidWeights;
  std::string exp;
  // Never above 100.
  int weight = 100;

 private:
  using TemplateDraw = QFAdvDraw::Session<std::shared_ptr<QFAdvTemplate>>;
  // Draws the next template of the request, now or after the running draw.
  void findTemplateToOpenAdv(const std::shared_ptr<TemplateDraw>& draw);
  void drawTemplate(const std::shared_ptr<TemplateDraw>& draw);
};

}  // namespace QFSDK::Base::Ad
