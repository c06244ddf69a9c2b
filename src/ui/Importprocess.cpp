#include "ui/Importprocess.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace importprocess_detail {

constexpr int Margin = 16;
constexpr int Width = 308;
// What the window system draws beside a caption: its buttons and the edges of the title bar.
constexpr int TitleBarRoom = 140;

// The caption as the window system shows it: followed by the program's name, as Qt has it put.
QString shownCaption(const QWidget &window)
{
    const QString name = QGuiApplication::applicationDisplayName();
    const QString title = window.windowTitle();
    return name.isEmpty() || name == title ? title : title + QStringLiteral(" \u2014 ") + name;
}

} // namespace importprocess_detail

TForm_Importprocess::TForm_Importprocess(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_Importprocess"));
    setWindowTitle(QStringLiteral("处理中...   请耐心等待"));
    setFixedSize(308, 54);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 16, 273, 16);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    setModal(false);
    ProgressBar1->installEventFilter(this);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->hide();
    // A value the caller sets itself (a new count begins) replaces the steps not yet taken.
    connect(ProgressBar1, &QProgressBar::valueChanged, this, [this] {
        if (!m_taking)
            m_steps = 0;
    });
}

void TForm_Importprocess::step()
{
    ++m_steps;
    if (showSteps())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm_Importprocess::stepHeld()
{
    ++m_steps;
    showSteps();
}

bool TForm_Importprocess::showSteps()
{
    const int value = ProgressBar1->value();
    const int end = ProgressBar1->maximum();
    const int target = qMin(end, qMax(value, 0) + m_steps);
    const bool visible = ProgressBar1->isVisible();
    const bool reachesEnd = target >= end && value < end;
    const bool due = !visible || reachesEnd || !m_sinceShown.isValid() ||
                     m_sinceShown.elapsed() >= RepaintEveryMs;
    if (!due)
        return false;
    m_steps = 0;
    if (target > value) {
        m_taking = true;
        // Paints the bar at once when the new value shows in it, and only then.
        ProgressBar1->setValue(target);
        m_taking = false;
    }
    if (!visible)
        return false;
    // A bar not yet painted since it was shown (in a loop that lets no event in) is painted
    // here, whether its value moved or not.
    if (!m_barPainted)
        ProgressBar1->repaint();
    m_sinceShown.start();
    return true;
}

void TForm_Importprocess::setText(const QString &text, const QStringList &widest)
{
    StaticText1->setText(text);
    StaticText1->show();
    fitTexts(QStringList(widest) << text);
}

void TForm_Importprocess::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && StaticText1 && !StaticText1->isHidden())
        fitTexts({StaticText1->text()});
}

void TForm_Importprocess::fitTexts(const QStringList &texts)
{
    using namespace importprocess_detail;
    const QFontMetrics metrics(StaticText1->font());
    int needed = qMax(width(), Width);
    for (const QString &text : texts)
        needed = qMax(needed, metrics.horizontalAdvance(text) + 2 * Margin);
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    needed = qMax(needed,
                  QFontMetrics(titleFont).horizontalAdvance(shownCaption(*this)) + TitleBarRoom);
    if (const QScreen *shownOn = screen())
        needed = qMin(needed, shownOn->availableGeometry().width());
    // A line's height is that of the tallest font it draws with: Chinese comes from a fallback
    // font taller than the window's own, whose height alone cut off the line's lower part (the
    // underscores of a table's name).
    int textHeight = metrics.height();
    for (const QString &text : texts)
        textHeight = qMax(textHeight, metrics
                                          .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, 0),
                                                        Qt::AlignLeft | Qt::TextSingleLine, text)
                                          .height());
    StaticText1->setGeometry(Margin, 12, needed - 2 * Margin, textHeight);
    ProgressBar1->setGeometry(Margin, 12 + textHeight + 8, needed - 2 * Margin, 16);
    setFixedSize(needed, ProgressBar1->geometry().bottom() + 1 + Margin);
}

bool TForm_Importprocess::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ProgressBar1) {
        if (event->type() == QEvent::Paint)
            m_barPainted = true;
        else if (event->type() == QEvent::Show)
            m_barPainted = false;
    }
    return QDialog::eventFilter(watched, event);
}

std::unique_ptr<TForm_Importprocess> ShowImportProgress(QWidget *owner, int items,
                                                        const QString &caption)
{
    auto progress = std::make_unique<TForm_Importprocess>(owner);
    if (!caption.isEmpty())
        progress->setWindowTitle(caption);
    progress->ProgressBar1->setRange(0, items);
    progress->show();
    return progress;
}
