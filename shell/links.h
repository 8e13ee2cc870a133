#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace kalidon {

// Every address the program sends people to, kept together so one edit moves them all.
struct WebAddresses
{
    const char *makerSite; // the maker's site: more programs, updates
    const char *productPage; // the organ's own page
    const char *notesPage; // notes files to download
    const char *supportMail;
};

inline constexpr WebAddresses webAddresses{
        "https://www.kalidon.co.il",
        "https://www.kalidon.co.il/kalidon",
        "https://www.kalidon.co.il/tavim",
        "support@kalidon.co.il",
};

// How an address reaches the desktop's browser, mail program or viewer; false when nothing
// answered. The real one is QDesktopServices::openUrl; tests hand in their own.
using UrlOpener = std::function<bool(const QUrl &)>;

// Tells the user that nothing opened an address; the text holds the address, to copy by hand.
using ShowUnopened = std::function<void(QWidget *owner, const QString &text)>;

// Opens the program's web pages, its read-me and a new mail to support. When nothing answers
// the user is told so in a box whose address can be selected and copied.
class Links
{
public:
    // Unset opener and notice get the real ones.
    explicit Links(UrlOpener opener = {}, ShowUnopened unopened = {});

    void openMakerSite(QWidget *owner) const;
    void openProductPage(QWidget *owner) const;
    // A file on disk, such as the read-me.
    void openFile(QWidget *owner, const QString &path) const;
    // A new message to support, its subject the program's name.
    void writeToSupport(QWidget *owner) const;

    static QUrl makerSiteUrl();
    static QUrl productPageUrl();
    static QUrl supportMailUrl();

private:
    void open(QWidget *owner, const QUrl &url, const QString &shown, const QString &problem) const;

    UrlOpener opener_;
    ShowUnopened unopened_;
};

// The real notice: a box whose text the user can select.
void ShowUnopenedBox(QWidget *owner, const QString &text);

} // namespace kalidon
