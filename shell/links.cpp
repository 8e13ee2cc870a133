/*
 * Opens the maker's site, the product page, a local file or a new mail to support through the
 * opener. When the opener returns false, the notice shows a problem text with an address to copy
 * instead. Every public call goes through open(), which pairs the URL to open with the text shown.
 * ShowUnopenedBox is the default notice.
 */
#include "shell/links.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrlQuery>

namespace kalidon {

namespace {
QString noBrowser()
{
    return QStringLiteral("לא נמצא במחשב דפדפן שיפתח את האתר. אפשר להעתיק את הכתובת מכאן:");
}
} // namespace

Links::Links(UrlOpener opener, ShowUnopened unopened)
    : opener_(std::move(opener)),
      unopened_(std::move(unopened))
{
    // An empty std::function throws when called, so unset ones get the real defaults.
    if (!opener_)
        opener_ = &QDesktopServices::openUrl;
    if (!unopened_)
        unopened_ = &ShowUnopenedBox;
}

QUrl Links::makerSiteUrl()
{
    return QUrl(QString::fromLatin1(webAddresses.makerSite));
}

QUrl Links::productPageUrl()
{
    return QUrl(QString::fromLatin1(webAddresses.productPage));
}

QUrl Links::supportMailUrl()
{
    QUrl url(QStringLiteral("mailto:") + QString::fromLatin1(webAddresses.supportMail));
    QUrlQuery query;
    // The product's Hebrew name; QUrl sends it percent-encoded as UTF-8.
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("קלידון"));
    url.setQuery(query);
    return url;
}

void Links::openMakerSite(QWidget *owner) const
{
    open(owner, makerSiteUrl(), makerSiteUrl().toString(), noBrowser());
}

void Links::openProductPage(QWidget *owner) const
{
    open(owner, productPageUrl(), productPageUrl().toString(), noBrowser());
}

void Links::openFile(QWidget *owner, const QString &path) const
{
    open(owner, QUrl::fromLocalFile(path), path,
            QStringLiteral("לא נמצאה במחשב תוכנה שתפתח את הקובץ. הוא נמצא כאן:"));
}

void Links::writeToSupport(QWidget *owner) const
{
    // The notice shows the bare address rather than the mailto URL with its query.
    open(owner, supportMailUrl(), QString::fromLatin1(webAddresses.supportMail),
            QStringLiteral("לא נמצאה במחשב תוכנת דואר. אפשר לכתוב אלינו לכתובת:"));
}

void Links::open(
        QWidget *owner, const QUrl &url, const QString &shown, const QString &problem) const
{
    if (opener_(url))
        return;
    // The problem text, a blank line, then the address on its own.
    unopened_(owner, QStringLiteral("%1\n\n%2").arg(problem, shown));
}

void ShowUnopenedBox(QWidget *owner, const QString &text)
{
    QMessageBox box(
            QMessageBox::Information, QStringLiteral("קלידון"), text, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    // The text can be selected so the address can be copied out by hand.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace kalidon
