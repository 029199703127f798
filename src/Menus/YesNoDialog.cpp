/*
 * Asks a yes or no question on one shared dialog and runs the answer that belongs to the pressed
 * button. Opening stores both answers and fills in the texts before the dialog is shown; accepting
 * or cancelling then uses up both answers, so neither can run twice.
 */
#include "Menus/YesNoDialog.h"

#include "Debug/Debug.h"
#include "Menus/ScreenElements.h"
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

void YesNoDialog::open(std::u16string_view message, Answer onYes, Answer onNo, std::u16string_view title) {
    YesNoDialog* dialog = instance();
    if (!dialog) {
        dbTracef("YesNoDialog screen does not exist: the question \"%s\" is not asked",
                 wideToMultibyte(message).c_str());
        return;
    }
    dialog->m_onYes = std::move(onYes);
    dialog->m_onNo = std::move(onNo);
    Menus::setText(*dialog, "m_lblTitle", title);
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

// The chosen answer is taken out of the member before it runs, so it may open the dialog again and
// the new answers stay. An empty answer just runs nothing.
void YesNoDialog::onCancel() {
    m_onYes = {};
    if (Answer answer = std::exchange(m_onNo, {}))
        answer();
}

}  // namespace UI
