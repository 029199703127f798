/*
 * Gives the open campaign a stack-built starter that turns its load and start calls into requests
 * on the application, served between frames.
 */
#include "App/CampaignMan.h"

#include "App/AppObj.h"

namespace {

class ApplicationStarter final : public CampaignStarter {
public:
    bool requestLoad(std::string_view path) override { return AppObj::i()->requestLoad(path); }
    void requestStartGame() override { AppObj::i()->requestState(AppRequest::StartGame); }
};

}  // namespace

void CampaignMan::start() {
    ApplicationStarter application;
    Campaign::instance()->start(application);
}
