#pragma once
// The parents' centre's 课本 page: the books of the library and how much of each the child
// can read.

#include <QSet>
#include <QString>
#include <QWidget>

namespace kivola {

class BookPage : public QWidget {
    Q_OBJECT
public:
    explicit BookPage(QWidget* parent = nullptr);
    // The characters (UTF-8, one each) the child knows.
    void SetKnownCharacters(const QSet<QString>& known);
    // Reads the library and the settings file again.
    void Refresh();

private:
    QSet<QString> m_known;
};

} // namespace kivola
