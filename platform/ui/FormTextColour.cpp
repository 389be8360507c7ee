#include "FormTextColour.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

bool drawsTextIn(const QPalette &palette, const QColor &colour)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        if (palette.color(group, QPalette::WindowText) != colour)
            return false;
    return true;
}

} // namespace

void FormTextColour::apply(QWidget *form, const QColor &colour)
{
    const QPalette application = QApplication::palette(form);
    if (drawsTextIn(application, colour)) {
        // An empty palette takes back whatever the form set before: it shares the application's.
        form->setPalette(QPalette());
        return;
    }
    QPalette own = application;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        own.setColor(group, QPalette::WindowText, colour);
    form->setPalette(own);
}

} // namespace ui
