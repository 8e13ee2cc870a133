#pragma once

#include <QDialog>

namespace kalidon {

class Links;

// Questions and answers: the product's address, the read-me in the program folder and the
// support address, each a link.
class FaqWindow : public QDialog
{
public:
    // readMe: the read-me's full path.
    FaqWindow(const Links &links, QString readMe, QWidget *parent = nullptr);

    static QString readMeName() { return QStringLiteral("!קרא-אותי.txt"); }

private:
    const Links &links_;
    QString readMe_;
};

} // namespace kalidon
