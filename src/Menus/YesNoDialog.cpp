#include "Menus/YesNoDialog.h"

#include "Debug/Debug.h"
#include "Menus/MenuElements.h"
#include "UI/UIScreenManager.h"
#include "Util/WideText.h"

#include <utility>

namespace UI {

namespace {

constexpr std::string_view kScreenName = "YesNoDialog";

}  // namespace

YesNoDialog::~YesNoDialog() = default;

YesNoDialog* YesNoDialog::instance() {
    UIScreenManager* manager = UIScreenManager::instance();
    return manager ? dynamic_cast<YesNoDialog*>(manager->findScreen(kScreenName, false)) : nullptr;
}

void YesNoDialog::open(std::u16string_view message, Answer onYes, Answer onNo) {
    YesNoDialog* dialog = instance();
    if (!dialog) {
        dbTracef("YesNoDialog screen does not exist: the question \"%s\" is answered no",
                 wideToMultibyte(message).c_str());
        if (onNo)
            onNo();
        return;
    }
    dialog->m_onYes = std::move(onYes);
    dialog->m_onNo = std::move(onNo);
    Menus::setWrappedText(*dialog, "lblQuestionLine", message);
    UIScreenManager::instance()->showScreen(dialog, ScreenTransition::Popup);
}

void YesNoDialog::bindElements() {
    Menus::onClick(*this, "btnYes", [this] { accept(); });
    Menus::onClick(*this, "btnNo", [this] { cancel(); });
}

void YesNoDialog::onAccept() {
    m_onNo = {};
    if (Answer answer = std::exchange(m_onYes, {}))
        answer();
}

void YesNoDialog::onCancel() {
    m_onYes = {};
    if (Answer answer = std::exchange(m_onNo, {}))
        answer();
}

}  // namespace UI
