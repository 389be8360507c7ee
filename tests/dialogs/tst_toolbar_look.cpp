// The look of the tool-bar strip with the fallback font: every button shows its glyph above
// a caption that fits the 26-pixel button whole (descenders and the Alt-letter underline
// included), and a disabled button's caption is greyed.
#include "forms/TF_Consult_Form5.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/ToolBarStrip.h"
#include "report_framework/TF_Print_Form5.h"
#include "report_framework/TF_RelatorioExportar.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A kind other than "report" or "export" yields the consultation form, so a mistyped kind in a row
// would test that form without any error.
std::unique_ptr<QWidget> makeForm(const QString &kind)
{
    if (kind == "report")
        return std::unique_ptr<QWidget>(ui::createForm<TF_Print_Form5>(nullptr));
    if (kind == "export")
        return std::make_unique<TF_RelatorioExportar>();
    return std::make_unique<TF_Consult_Form5>();
}

// The first and last rows in which two pictures of the same size differ, as a row count.
int differingRows(const QImage &a, const QImage &b)
{
    // Both stay at -1 until a difference turns up, which is how identical pictures come out as 0
    // rows.
    int first = -1, last = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                first = first < 0 ? y : first;
                last = y;
                // One differing pixel settles the row, so the scan moves on to the next.
                break;
            }
    // Rows between the two ends count even if they are equal: differences in rows 3 and 7 only
    // give 7 - 3 + 1 = 5. A gap between letters and underline is thus part of the height.
    return first < 0 ? 0 : last - first + 1;
}

// How many rows a caption's ink takes when nothing cuts it.
int captionRows(const QToolButton *button, int flags)
{
    // The canvas is far larger than a button, so the centred text keeps its full height.
    QImage blank(240, 80, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(button->font());
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(drawn.rect(), Qt::AlignCenter | flags, button->text());
    // Painting must end before the image is read for the comparison.
    painter.end();
    return differingRows(blank, drawn);
}

// Counts pixels whose blue is above 90 and more than 50 above both red and green. Navy (0, 0, 128)
// passes; a grey such as (128, 128, 128) fails because 128 is not above 178.
int navyPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() > 90 && c.blue() > c.red() + 50 && c.blue() > c.green() + 50;
        }
    return count;
}

} // namespace

class TestToolBarLook : public QObject {
    Q_OBJECT
private slots:
    void captionFitsUnderTheGlyph_data();
    void captionFitsUnderTheGlyph();
    void disabledCaptionIsGreyed();
};

void TestToolBarLook::captionFitsUnderTheGlyph_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("button");
    QTest::newRow("report window, Imprime") << "report"
                                            << "B_Imprime";
    QTest::newRow("report window, Visualiza") << "report"
                                              << "B_Visualiza";
    QTest::newRow("consultation, Localizar") << "consultation"
                                             << "B_Localiza";
    QTest::newRow("consultation, Sair") << "consultation"
                                        << "B_Sair";
    // In the export dialog the button captioned Salvar is found under the object name B_Localiza.
    QTest::newRow("export dialog, Salvar") << "export"
                                           << "B_Localiza";
    QTest::newRow("export dialog, Sair") << "export"
                                         << "B_Sair";
}

// Isolates the caption by grabbing the button with and without its text: the rows that differ are
// the caption's visible ink. That height must equal the one captionRows measures on a roomy
// canvas. If a caption needs 11 rows and the button cuts 2, the comparison is 9 against 11 and
// fails.
void TestToolBarLook::captionFitsUnderTheGlyph()
{
    QFETCH(QString, form);
    QFETCH(QString, button);
    const std::unique_ptr<QWidget> window = makeForm(form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *b = window->findChild<QToolButton *>(button);
    QVERIFY(b);
    QVERIFY2(!b->icon().isNull(), "a glyph above the caption");
    QCOMPARE(b->size(), QSize(ui::ToolBarStrip::ButtonWidth, ui::ToolBarStrip::ButtonHeight));

    // The reference drawing must treat the ampersand as the style does: an underline drawn in only
    // one of the two pictures would change the row count.
    const int mnemonic
        = b->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, b) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const QString caption = b->text();
    const QImage withCaption = b->grab().toImage();
    b->setText(QString());
    const QImage glyphOnly = b->grab().toImage();
    // The text goes back before captionRows reads it from the button; with an empty caption the
    // expected height would be 0.
    b->setText(caption);
    QCOMPARE(differingRows(glyphOnly, withCaption), captionRows(b, mnemonic));
}

void TestToolBarLook::disabledCaptionIsGreyed()
{
    TF_Consult_Form5 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Finding navy while the button is enabled proves that the counter sees the caption, so the
    // zero below means something. The grab covers the whole button, so the disabled glyph must be
    // free of navy as well.
    QVERIFY(navyPixels(form.B_Localiza->grab().toImage()) > 0);
    form.B_Localiza->setEnabled(false);
    QCOMPARE(navyPixels(form.B_Localiza->grab().toImage()), 0);
}

QTEST_MAIN(TestToolBarLook)
#include "tst_toolbar_look.moc"
