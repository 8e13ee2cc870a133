#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace kalidon {

// Each hot spot's explanation, by the hot spot's name; empty for a name it does not know.
QString HelpText(const QString &hotSpot);
// Every hot spot that has an explanation, in the table's order.
std::vector<QString> HelpHotSpots();

// A picture of one of our windows, and where on it (in its own pixels) each hot spot lies.
struct HelpPicture
{
    QPixmap picture;
    std::vector<std::pair<QString, QRect>> hotSpots;
};

// The effects metronome has no window of its own; its picture is drawn here.
HelpPicture EffectsMetronomePicture();

enum class HelpSection { Organ, Effects, Board, Mixer };

struct HelpPictures
{
    HelpPicture organ;
    HelpPicture effects = EffectsMetronomePicture();
    HelpPicture board;
    HelpPicture mixer;
};

// The help: pictures of the organ, the effects metronome, the notes board and the mixer with
// invisible hot spots; the pointer on a hot spot explains its control, and a section's title
// lights as the pointer comes into it from the window's background.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(HelpPictures pictures, QWidget *parent = nullptr);

    // What the explanation box shows.
    QString explanation() const;
    // A section is armed until the pointer enters it, and armed again on the background.
    bool isArmed(HelpSection section) const;
    bool isTitleLit(HelpSection section) const;

    // The hovered link label: 0 questions, 1 the maker's site, 2 about; -1 none.
    int hoveredLink() const { return hoveredLink_; }

    // What the pointer does, wherever it is.
    void onBackgroundMoved();
    void onHotSpotMoved(const QString &hotSpot);
    void onSectionAreaMoved(HelpSection section);
    // A title or picture that belongs to a section: lights it without dimming the others.
    void onSectionTouched(HelpSection section);
    void onLinkMoved(int link);
    void onLinkClicked(int link);

    static QString prompt();

signals:
    // Where the help's links lead.
    void faqRequested();
    void makerSiteRequested();
    void creditsRequested();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void placeSection(HelpSection section,
            const HelpPicture &picture,
            const QRect &slot,
            const QRect &titlePlace,
            const QString &title,
            const char *areaName,
            const char *titleName,
            const char *pictureName);
    void setTitleLit(HelpSection section, bool lit);
    void setLinkHovered(int link);

    QPlainTextEdit *text_ = nullptr;
    std::array<QLabel *, 4> titles_{};
    std::array<bool, 4> armed_{true, true, true, true};
    std::array<bool, 4> lit_{};
    std::array<QLabel *, 3> links_{};
    int hoveredLink_ = -1;
};

} // namespace kalidon
