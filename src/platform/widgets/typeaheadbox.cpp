#include "platform/widgets/typeaheadbox.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

namespace platform {

// The box's entries: one string list, nothing per entry but its text.
class TypeAheadBox::Entries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(names.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= names.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return names.at(index.row());
        return {};
    }

    void replace(QStringList list)
    {
        beginResetModel();
        names = std::move(list);
        endResetModel();
    }

    QStringList names;
};

TypeAheadBox::TypeAheadBox(QWidget *parent) : QComboBox(parent), m_entries(new Entries(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Type-ahead is ours: the stock completer would choose by its own rules and a second time.
    setCompleter(nullptr);
    setModel(m_entries);
    // The box's size is fixed by the page; never measure every entry for a size hint.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    connect(this, &QComboBox::activated, this, &TypeAheadBox::picked);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TypeAheadBox::typed);
    // The stock box picks an entry of its own when the edit loses focus or Return is pressed
    // with a text that names one; here only the visitor's picks and typing choose.
    disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    disconnect(lineEdit(), SIGNAL(returnPressed()), this, nullptr);
}

void TypeAheadBox::setEntries(QStringList names)
{
    const QSignalBlocker block(this);
    const QString kept = text();
    m_entries->replace(std::move(names));
    setCurrentIndex(-1);
    m_chosen = -1;
    setText(kept);
}

void TypeAheadBox::clearEntries() { setEntries({}); }

const QStringList &TypeAheadBox::entries() const { return m_entries->names; }

int TypeAheadBox::entryCount() const { return int(m_entries->names.size()); }

QString TypeAheadBox::text() const { return lineEdit()->text(); }

void TypeAheadBox::setText(const QString &text)
{
    const QSignalBlocker block(this);
    lineEdit()->setText(text);
    m_lastTyped = text;
}

int TypeAheadBox::firstBegunBy(const QString &text) const
{
    const QStringList &names = m_entries->names;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).startsWith(text, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

void TypeAheadBox::picked(int index)
{
    m_chosen = index;
    m_lastTyped = text();
    // The picked name is marked, so that what the visitor types next replaces it.
    m_pickedName = text();
    lineEdit()->selectAll();
    emit changed();
}

void TypeAheadBox::typed(const QString &typed)
{
    const bool atEnd = lineEdit()->cursorPosition() == typed.size();
    // Typing at the end of a picked name starts a new name: the box shows the entry that
    // the letters begin, not the pick with the letters after it.
    QString typedText = typed;
    if (atEnd && !m_pickedName.isEmpty() && typed.size() > m_pickedName.size() && typed.startsWith(m_pickedName))
        typedText = typed.mid(m_pickedName.size());
    m_pickedName.clear();
    // Completing only while the visitor adds letters at the end, not where the text is what
    // was typed before less its end, lets the visitor delete what was completed instead of
    // having it completed again at once.
    const bool grew = atEnd && !typedText.isEmpty() && !m_lastTyped.startsWith(typedText);
    m_lastTyped = typedText;
    m_chosen = firstBegunBy(typedText);
    {
        // The list follows the choice so that the arrow keys and the drop-down go on from it;
        // moving it must not replace what the visitor typed.
        const QSignalBlocker block(this);
        setCurrentIndex(m_chosen);
        lineEdit()->setText(typedText);
        if (grew && m_chosen >= 0) {
            const QString &name = m_entries->names.at(m_chosen);
            lineEdit()->setText(typedText + name.mid(typedText.size()));
            lineEdit()->setSelection(int(typedText.size()), int(name.size() - typedText.size()));
        }
    }
    emit changed();
}

} // namespace platform
