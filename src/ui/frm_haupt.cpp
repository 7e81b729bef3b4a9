// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_haupt.h"

#include "ui/accessible_description.h"
#include "ui/control_marks.h"
#include "ui/key_repeat_guard.h"
#include "ui/key_table.h"
#include "ui/question_label.h"
#include "ui/typed_character.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// The layout is drawn in twips; at 96 dots per inch a pixel is 15 twips.
void placeTwips(QWidget *control, int left, int top, int width, int height)
{
    auto px = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
    control->setGeometry(px(left), px(top), px(width), px(height));
}

template <typename Control> Control *makeControl(QWidget *parent, const QString &name)
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    return control;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, int left)
{
    auto *button = makeControl<QPushButton>(parent, name);
    button->setText(caption);
    button->setAutoDefault(true); // a focused button is pressed by Enter as well as by Space
    placeTwips(button, left, 120, 1095, 372);
    return button;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = makeControl<QLabel>(parent, name);
    // Labels show words and names from course files: text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// Its text comes from the key table.
QLabel *makeKeyLegend(QWidget *parent, const QString &name, int left)
{
    QLabel *label = makeLabel(parent, name, QString());
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeTwips(label, left, 525, 1095, 255);
    return label;
}

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *frame = makeControl<QGroupBox>(parent, name);
    frame->setTitle(caption);
    return frame;
}

// Its caption names its key and comes from the key table.
QCheckBox *makeGenderBox(QWidget *parent, const QString &name, int left)
{
    auto *box = makeControl<QCheckBox>(parent, name);
    placeTwips(box, left, 675, 855, 252);
    setTextColour(box, markBlack);
    return box;
}

QFont arial12(int weight)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(12);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// A score grows past the drawn width of its label: let it reach the frame's right border, so
// five digits in bold 12 pt show whole.
void widenToFrameEdge(QWidget *label)
{
    const int frameBorder = 1;
    const QWidget *frame = label->parentWidget();
    label->resize(frame->width() - frameBorder - label->x(), label->height());
}

void toggle(QCheckBox *box)
{
    setGenderBoxState(box, genderBoxState(box) == GenderBoxState::Clear ? GenderBoxState::Ticked
                                                                        : GenderBoxState::Clear);
}

} // namespace

GenderBoxState genderBoxState(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return GenderBoxState::Ticked;
    case Qt::PartiallyChecked:
        return GenderBoxState::Greyed;
    case Qt::Unchecked:
        break;
    }
    return GenderBoxState::Clear;
}

void setGenderBoxState(QCheckBox *box, GenderBoxState state)
{
    switch (state) {
    case GenderBoxState::Ticked:
        box->setCheckState(Qt::Checked);
        return;
    case GenderBoxState::Greyed:
        box->setCheckState(Qt::PartiallyChecked);
        return;
    case GenderBoxState::Clear:
        break;
    }
    box->setCheckState(Qt::Unchecked);
}

frmHaupt::frmHaupt(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmHaupt"_s);
    setWindowTitle(u"Vindo - Beugungstraining"_s);
    // The layout was drawn for the Windows dialog font, 8 pt; Arial at that size fits it.
    QFont windowFont(u"Arial"_s);
    windowFont.setPointSizeF(8);
    setFont(windowFont);
    setFixedSize(448, 176);

    cmdLoad = makeButton(this, u"cmdLoad"_s, u"&Laden..."_s, 120);
    cmdNeu = makeButton(this, u"cmdNeu"_s, u"Neue Frage"_s, 1200);
    cmdCheck = makeButton(this, u"cmdCheck"_s, u"Prüfen"_s, 2280);
    cmdKorr = makeButton(this, u"cmdKorr"_s, u"Korrektur"_s, 3360);
    cmdHelp = makeButton(this, u"cmdHelp"_s, u"&Tipp"_s, 4440);
    cmdEnd = makeButton(this, u"cmdEnd"_s, u"Ende"_s, 5520);
    cmdCheck->setEnabled(false);
    cmdKorr->setEnabled(false);
    cmdHelp->setEnabled(false);
    // Qt's access keys click after a 100 ms animation, even once the button is disabled; the key
    // preview presses these two at once instead, like the function keys.
    cmdLoad->setShortcut(QKeySequence());
    cmdHelp->setShortcut(QKeySequence());

    Label3 = makeKeyLegend(this, u"Label3"_s, 120);
    Label4 = makeKeyLegend(this, u"Label4"_s, 1200);
    Label5 = makeKeyLegend(this, u"Label5"_s, 2280);
    Label6 = makeKeyLegend(this, u"Label6"_s, 3360);
    Label7 = makeKeyLegend(this, u"Label7"_s, 4440);
    Label8 = makeKeyLegend(this, u"Label8"_s, 5520);

    Frame1 = makeFrame(this, u"Frame1"_s, u"Aufgabe:"_s);
    placeTwips(Frame1, 120, 840, 5052, 615);
    lblAufgabe = makeControl<QuestionLabel>(Frame1, u"lblAufgabe"_s);
    lblAufgabe->setFont(arial12(QFont::Normal));
    placeTwips(lblAufgabe, 120, 240, 4815, 375);

    Frame2 = makeFrame(this, u"Frame2"_s, u"Punkte:"_s);
    placeTwips(Frame2, 5280, 840, 1335, 1695);
    Label1 = makeLabel(Frame2, u"Label1"_s, u"Punkte:"_s);
    placeTwips(Label1, 120, 360, 735, 255);
    lblPunkte = makeLabel(Frame2, u"lblPunkte"_s, u"0"_s);
    lblPunkte->setFont(arial12(QFont::Bold));
    placeTwips(lblPunkte, 240, 600, 375, 255);
    widenToFrameEdge(lblPunkte);
    Label2 = makeLabel(Frame2, u"Label2"_s, u"von möglichen:"_s);
    placeTwips(Label2, 120, 1080, 1095, 255);
    lblMaxPunkte = makeLabel(Frame2, u"lblMaxPunkte"_s, u"0"_s);
    lblMaxPunkte->setFont(arial12(QFont::Bold));
    placeTwips(lblMaxPunkte, 240, 1320, 375, 255);
    widenToFrameEdge(lblMaxPunkte);

    Frame3 = makeFrame(this, u"Frame3"_s, u"Lösung:"_s);
    placeTwips(Frame3, 120, 1560, 3840, 975);
    txtLösung = makeControl<QLineEdit>(Frame3, u"txtLösung"_s);
    txtLösung->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    setTextColour(txtLösung, markBlack);
    placeTwips(txtLösung, 120, 240, 3612, 405);
    chkMaskulinum = makeGenderBox(Frame3, u"chkMaskulinum"_s, 120);
    chkFemininum = makeGenderBox(Frame3, u"chkFemininum"_s, 1440);
    chkNeutrum = makeGenderBox(Frame3, u"chkNeutrum"_s, 2880);

    Frame4 = makeFrame(this, u"Frame4"_s, QString());
    placeTwips(Frame4, 4080, 1560, 1092, 972);
    lblRF = makeLabel(Frame4, u"lblRF"_s, QString());
    QFont markFont(u"Lucida Handwriting"_s);
    markFont.setPointSizeF(19.5);
    markFont.setStyleHint(QFont::Cursive); // where the face is missing, a script face stands in
    markFont.setWeight(QFont::Normal);
    lblRF->setFont(markFont);
    lblRF->setAlignment(Qt::AlignCenter);
    setTextColour(lblRF, markRed);
    placeTwips(lblRF, 120, 240, 852, 612);

    QWidget *tabOrder[] = {cmdLoad, cmdNeu,    cmdCheck,      cmdKorr,      cmdHelp,
                           cmdEnd,  txtLösung, chkMaskulinum, chkFemininum, chkNeutrum};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    setUpKeys();
    // The box has no caption of its own; "Neue Frage" puts the question in its description.
    txtLösung->setAccessibleName(u"Lösung"_s);

    // Key preview: the window sees every key of its controls before the control does.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Runs before the key preview: it sees X's auto-repeat marked as such, and the keys in the
    // order they were typed.
    KeyRepeatGuard::guard(this);
}

void frmHaupt::setUpKeys()
{
    for (const WindowKey &row : windowKeys()) {
        auto *legendOn = findChild<QWidget *>(row.legendOn.toString());
        if (auto *label = qobject_cast<QLabel *>(legendOn))
            label->setText(row.legend.toString());
        else if (auto *box = qobject_cast<QAbstractButton *>(legendOn))
            box->setText(row.legend.toString());
        // A screen reader never relates the legends to their buttons: each control names its
        // key in its description. Names stay the captions; frames are named by their titles.
        setKeyDescription(keyControl(row), row.description.toString());
    }
}

QAbstractButton *frmHaupt::keyControl(const WindowKey &row) const
{
    return findChild<QAbstractButton *>(row.control.toString());
}

void frmHaupt::act(const WindowKey &row)
{
    QAbstractButton *control = keyControl(row);
    switch (row.action) {
    case KeyAction::PressButton:
        if (control && control->isEnabled())
            control->click();
        return;
    case KeyAction::ToggleBox:
        if (auto *box = qobject_cast<QCheckBox *>(control))
            toggle(box);
        return;
    }
}

void frmHaupt::polishLook()
{
    // Frames draw their caption on the border line, as the layout expects, rather than above it.
    // The sheet sits on the frames, not on the window: the dialogs that have the window as parent
    // would inherit it, and every widget of the file dialog would be polished through it.
    const QString frameSheet =
        u"QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        u"QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        u" left: 6px; padding: 0 2px; }"_s;
    for (QGroupBox *frame : {Frame1, Frame2, Frame3, Frame4})
        frame->setStyleSheet(frameSheet);
    // The italic face is a font file of its own, which the box loads as soon as it has the font.
    QFont answerFont = arial12(QFont::Normal);
    answerFont.setItalic(true);
    txtLösung->setFont(answerFont);
}

bool frmHaupt::event(QEvent *event)
{
    // What loads a face or the style-sheet machinery waits for the window's polish, just before
    // it is first shown: the start-up file dialog opens before that and need not wait for it.
    // The children are polished after this, with sheet and font in place.
    if (event->type() == QEvent::Polish)
        polishLook();
    return QWidget::event(event);
}

void frmHaupt::closeEvent(QCloseEvent *event)
{
    emit closing();
    event->accept();
}

bool frmHaupt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // Ctrl+Alt is AltGr on Windows, which types characters.
        const bool altOnly =
            modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
        // A held Enter would otherwise check, correct and ask on and on; a held Alt+letter would
        // type its letter on every repeat, as its first press no longer types.
        if (key->isAutoRepeat())
            return enter || (altOnly && !key->text().isEmpty());
        m_pressedKeys.insert(key->key());
        if (const WindowKey *row = findWindowKey(key->key(), KeyStroke::AltPress); row && altOnly) {
            act(*row);
            return true;
        }
        if (watched != txtLösung)
            return false;
        // An access key whose button is disabled would otherwise type its letter into the box.
        if (altOnly && !key->text().isEmpty())
            return true;
        return handleAnswerBoxKey(typedCharacter(*key));
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat() || !m_pressedKeys.remove(key->key()))
            return false;
        // Modifiers are not looked at: Shift+F5 acts like F5.
        const WindowKey *row = findWindowKey(key->key(), KeyStroke::Release);
        if (!row)
            return false;
        act(*row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmHaupt::handleAnswerBoxKey(char16_t typed)
{
    // By the character, not the key: Ctrl+M types 13 like Enter, Ctrl+Enter types 10.
    if (typed == u'\r') {
        if (!cmdCheck->isEnabled())
            return false;
        cmdCheck->click();
        return true;
    }
    return typed == 27;
}

} // namespace beugung
