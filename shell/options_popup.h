#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;

namespace kalidon {

// The small popup ("Form1") the organ's options button unrolls below itself: close, help
// and about. Each entry closes it; losing the focus does not.
class OptionsPopup : public QWidget
{
    Q_OBJECT

public:
    // Unrolled from 10 to 1860 twips high in steps of 5, painted at these heights on the way.
    static constexpr int firstHeight = 10;
    static constexpr int lastHeight = 1860;
    static constexpr int heightStep = 5;
    static constexpr std::array<int, 7> paintedHeights{100, 300, 600, 900, 1300, 1500, 1850};

    explicit OptionsPopup(QWidget *parent = nullptr);

    // Grows from its first height to its full one, painting itself at the listed heights.
    void unroll();
    // Unrolls now if the popup is on the screen, else as soon as it is.
    void unrollWhenShown();

    QLabel *closeEntry() const { return entries_[0]; }

    QLabel *helpEntry() const { return entries_[1]; }

    QLabel *aboutEntry() const { return entries_[2]; }

signals:
    // An entry was chosen and the popup goes: the organ takes the keyboard back, so typing
    // plays again. Then help or about, if that was the entry.
    void closing();
    void helpRequested();
    void creditsRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHeightTwips(int twips);
    void onEntryHovered(QLabel *entry);
    void onEntryClicked(QLabel *entry);

    std::array<QLabel *, 3> entries_{};
    bool unrollPending_ = false;
};

// Opens the options popup under the organ window: 1870 twips below its top, 490 to the
// right of its left (where the options button sits), and unrolls it. A second click while
// it is open unrolls it again.
class OptionsPopupOpener : public QObject
{
    Q_OBJECT

public:
    explicit OptionsPopupOpener(QWidget &organ);
    ~OptionsPopupOpener() override;

    void open();
    // The organ went away (minimised): an open popup goes with it, and comes back with it.
    void hideWithOrgan();
    void showWithOrgan();

    // Where the popup stands, relative to the organ's top-left corner.
    static QPoint offset();

    // The popup while it is open; null once an entry closed it.
    OptionsPopup *popup() const { return popup_; }

signals:
    // Each popup's own, passed on.
    void closing();
    void helpRequested();
    void creditsRequested();

private:
    QWidget &organ_;
    QPointer<OptionsPopup> popup_;
    bool hiddenWithOrgan_ = false;
};

} // namespace kalidon
