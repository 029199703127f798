#pragma once

#include "UI/UIDialog.h"

#include <functional>
#include <string_view>

namespace UI {

/// "YesNoDialog": a question over the shown screens, with an answer for each button. Its element "m_lblMessage"
/// shows the question, on the lines "lblQuestionLine1" and on that it holds, and its text label "m_lblTitle" the
/// title. Opening it again before it is answered replaces the question and the answers.
class YesNoDialog : public UIDialog {
public:
    using Answer = std::function<void()>;
    using UIDialog::UIDialog;
    ~YesNoDialog() override;

    /// Without the screen the question cannot be asked: a trace, and neither answer runs, so that nothing changes.
    static void open(std::u16string_view message, Answer onYes, Answer onNo = {},
                     std::u16string_view title = u"Confirm");
    static YesNoDialog* instance();

    void bindElements() override;
    void onAccept() override;
    void onCancel() override;

private:
    Answer m_onYes;
    Answer m_onNo;
};

}  // namespace UI
