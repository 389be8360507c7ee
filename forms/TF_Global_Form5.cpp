#include "TF_Global_Form5.h"

#include "platform/ui/FormFont.h"
#include "platform/ui/FormTextColour.h"
#include "platform/ui/ToolBarStrip.h"

#include <QVBoxLayout>

namespace {

// The form as its description stores it: a placeholder caption that every derived form
// replaces, 398 x 210 client pixels, a fixed single border, "MS Sans Serif" 11 px in white.
struct GlobalFormLook {
    const char *caption = "<Inserir um Título>";
    QSize client{398, 210};
    int fontPixels = 11;
};

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    const GlobalFormLook look;
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QString::fromUtf8(look.caption));
    setFont(ui::FormFont::msSansSerif(look.fontPixels));
    ui::FormTextColour::apply(this, Qt::white);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel_ToolBar = new ui::ToolBarStrip(this);
    Panel_ToolBar->addSeparator(1); // Panel_Separator_1
    column->addWidget(Panel_ToolBar);
    m_client = new QVBoxLayout;
    m_client->setContentsMargins(0, 0, 0, 0);
    m_client->setSpacing(0);
    column->addLayout(m_client, 1);
    // A form that places its controls itself leaves the client layout empty; the spacer then
    // takes the free height, so the fixed-height strip stays at the top instead of being centred.
    column->addStretch(0);

    resize(look.client);
    setFixedSize(look.client); // single fixed border; derived forms make it sizeable
}
