#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QScrollBar;

namespace kalidon {

class Links;

// The credits text: who made the program and every component it rests on with its licence,
// the SoundFont in use among them.
QString CreditsText(const QString &soundFontPath);
// The SoundFont's line: its name and licence, found from the file it really is.
QString SoundFontCredit(const QString &soundFontPath);

// About: the credits climb through their box without end, from the bottom edge up.
class CreditsWindow : public QDialog
{
    Q_OBJECT

public:
    CreditsWindow(const Links &links, const QString &soundFontPath, QWidget *parent = nullptr);

    // The scroll, in twips: the text's top inside its box.
    int position() const;
    int minimum() const;
    int maximum() const;
    // One step of the climb, as the 55 ms timer does it.
    void tick();

    QLabel &text() const { return *text_; }

    QWidget &box() const { return *box_; }

    void onHomeClicked();

signals:
    // A demonstration tune ends with the window: whenever it closes, and as the maker's site
    // opens from it.
    void tuneStopWanted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    const Links &links_;
    QWidget *box_ = nullptr;
    QLabel *text_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QTimer timer_{this};
};

} // namespace kalidon
