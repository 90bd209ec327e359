#include "fieldbinder.h"

#include "dataset.h"
#include "dataseterror.h"
#include "editmask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <algorithm>

FieldBinder::FieldBinder(Dataset *dataset, QObject *parent)
    : QObject(parent), m_dataset(dataset)
{
    connect(dataset, &Dataset::currentChanged, this, &FieldBinder::show);
    connect(dataset, &Dataset::stateChanged, this, &FieldBinder::show);
    connect(dataset, &Dataset::formatChanged, this, &FieldBinder::show);
    connect(dataset, &Dataset::fieldChanged, this, &FieldBinder::showField);
    m_checkId = dataset->addBeforePost([this] {
        if (!m_invalid.isEmpty())
            throw DatasetError(m_invalid.cbegin().value());
    });
}

FieldBinder::~FieldBinder()
{
    if (m_dataset)
        m_dataset->removeBeforePost(m_checkId);
}

QString FieldBinder::inputMask(const QString &editMask)
{
    const EditMask parsed(editMask);
    QString mask;
    for (const EditMask::Item &item : parsed.items()) {
        const QChar c = item.character;
        if (item.role == EditMask::Role::Literal) {
            // Escaped where Qt would read it as a code.
            if (QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\").contains(c))
                mask += QLatin1Char('\\');
            mask += c;
            continue;
        }
        switch (c.unicode()) {
        case '9': mask += QLatin1Char('0'); break;
        case '0': mask += QLatin1Char('9'); break;
        case 'L': mask += QLatin1Char('A'); break;
        case 'l': mask += QLatin1Char('a'); break;
        case 'A': mask += QLatin1Char('N'); break;
        case 'a': mask += QLatin1Char('n'); break;
        case 'C': mask += QLatin1Char('X'); break;
        case 'c': mask += QLatin1Char('x'); break;
        case '#': mask += QLatin1Char('#'); break;
        case '>': case '<': mask += c; break;
        default: break;  // "!": Qt's mask has no such modifier
        }
    }
    if (!parsed.blank().isNull())
        mask += QLatin1Char(';') + parsed.blank();
    return mask;
}

void FieldBinder::add(QWidget *widget, const QString &field, const QString &checked,
                      const QString &unchecked)
{
    const int index = m_dataset->fieldIndex(field);
    if (index < 0)
        throw DatasetError(QStringLiteral("%1: campo '%2' não encontrado.")
                               .arg(m_dataset->name(), field));
    m_bindings.append({widget, index, checked, unchecked});
    connect(widget, &QObject::destroyed, this, [this](QObject *gone) {
        m_invalid.remove(static_cast<QWidget *>(gone));
    });
    display(m_bindings.last());
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    const FieldDef &def = m_dataset->field(field);
    if (!def.editMask.isEmpty()) {
        edit->setInputMask(inputMask(def.editMask));
        edit->installEventFilter(this);  // where typing starts when the field is reached
    }
    else if (def.kind == FieldDef::Kind::Text && def.size > 0)
        edit->setMaxLength(def.size);
    edit->setReadOnly(m_dataset->fieldIndex(field) >= m_dataset->storedFieldCount());
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) {
        write(edit, text);
    });
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
        writeShown(edit, text);
    });
    add(edit, field);
}

bool FieldBinder::bindIfPresent(QLineEdit *edit, const QString &field, QWidget *label)
{
    if (m_dataset->fieldIndex(field) < 0) {
        edit->hide();
        label->hide();
        return false;
    }
    bind(edit, field);
    return true;
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    // A masked field overwrites what it shows: reached by the program (Editar) or by
    // Enter/Tab with the cursor left at the end, it would take no key. Typing starts at its
    // first position, as Qt does by itself only for Tab. A click is told apart (below), and
    // the field taking the focus back from a box or another window keeps its position.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        m_enteredByClick = reason == Qt::MouseFocusReason ? edit : nullptr;
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason)
            edit->setCursorPosition(0);
        break;
    }
    case QEvent::FocusOut:
        m_enteredByClick = nullptr;
        break;
    case QEvent::MouseButtonPress: {
        auto *click = static_cast<QMouseEvent *>(event);
        if (edit == m_enteredByClick && click->button() == Qt::LeftButton) {
            m_enteredByClick = nullptr;
            // The press that focused the field: placed by the binder, not by Qt.
            const QString mask = edit->inputMask();
            const QChar blank = mask.contains(QLatin1Char(';')) ? mask.back() : QLatin1Char(' ');
            if (!edit->displayText().contains(blank)) {
                edit->selectAll();  // filled: what is typed replaces it
                return true;
            }
            const QString text = edit->text();  // the literals and what was typed
            if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
                edit->setCursorPosition(0);  // empty: typing fills it from its start
                return true;
            }
            // Partly filled: the cursor goes where the click put it, to mend that place.
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FieldBinder::bind(QComboBox *combo, const QString &field)
{
    const FieldDef &def = m_dataset->field(field);
    if (combo->isEditable()) {
        if (def.kind == FieldDef::Kind::Text && def.size > 0)
            combo->lineEdit()->setMaxLength(def.size);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo](const QString &text) {
            write(combo, text);
        });
        connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this, combo](const QString &text) {
            writeShown(combo, text);
        });
    }
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        write(combo, combo->itemText(index));
    });
    add(combo, field);
}

void FieldBinder::bind(QCheckBox *check, const QString &field, const QString &checked,
                       const QString &unchecked)
{
    connect(check, &QCheckBox::clicked, this, [this, check](bool on) {
        const Binding *binding = bindingOf(check);
        write(check, on ? binding->checked : binding->unchecked);
    });
    add(check, field, checked, unchecked);
}

void FieldBinder::bind(QTableView *grid)
{
    if (grid->model() != m_dataset)
        grid->setModel(m_dataset);
    // One line per record, each column as wide as its field is shown.
    grid->setWordWrap(false);
    sizeColumns(grid);
    // A re-read resets the model, and the header its sections to their default size.
    connect(m_dataset, &QAbstractItemModel::modelReset, grid, [grid] { sizeColumns(grid); });
    m_grids.append(grid);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncingGrid || !current.isValid())
                    return;
                if (!m_dataset->setCurrentRow(current.row()))
                    show();  // a row is being entered: the grid goes back to it
            });
    show();
}

void FieldBinder::sizeColumns(QTableView *grid)
{
    const auto *dataset = qobject_cast<const Dataset *>(grid->model());
    if (!dataset)
        return;
    // The field's width in digits, as wide as its title at least, with the cell's margins. A
    // short text (a state, a code) is measured in capitals, which are wider than digits: its
    // few characters are often all capitals.
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int capital = grid->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1)
        + (grid->showGrid() ? 1 : 0);
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < dataset->fieldCount(); ++column) {
        const FieldDef &field = dataset->field(column);
        const int characters = field.widthInCharacters();
        const bool shortText = field.kind == FieldDef::Kind::Text && characters <= 4;
        const int width = characters * (shortText ? capital : digit) + margins;
        header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
    }
}

const FieldBinder::Binding *FieldBinder::bindingOf(const QWidget *widget) const
{
    for (const Binding &binding : m_bindings) {
        if (binding.widget == widget)
            return &binding;
    }
    return nullptr;
}

void FieldBinder::write(QWidget *widget, const QString &text)
{
    const Binding *binding = bindingOf(widget);
    if (!binding || !m_dataset->isActive())
        return;
    const FieldDef &def = m_dataset->field(binding->field);
    const EditMask mask(def.editMask);
    const QString value = mask.storesLiterals() ? text : mask.withoutLiterals(text);
    m_typing = widget;
    try {
        if (m_dataset->state() == Dataset::State::Browse)
            m_dataset->edit();
        m_dataset->setFieldValue(binding->field, value);
        m_invalid.remove(widget);
    } catch (const DatasetError &error) {
        m_invalid.insert(widget, error.message());
    }
    m_typing = nullptr;
}

void FieldBinder::writeShown(QWidget *widget, const QString &text)
{
    // The binder's own showing of the row, and typing, are written elsewhere or not at all;
    // while browsing, the controls show the row and nothing is pending.
    if (m_showing || widget == m_typing || !m_dataset || !m_dataset->isActive())
        return;
    const Dataset::State state = m_dataset->state();
    if (state != Dataset::State::Edit && state != Dataset::State::Insert)
        return;
    const Binding *binding = bindingOf(widget);
    if (binding && binding->field < m_dataset->storedFieldCount())
        write(widget, text);
}

void FieldBinder::display(const Binding &binding)
{
    QWidget *widget = binding.widget;
    if (!widget || widget == m_typing)
        return;
    m_invalid.remove(widget);
    const bool editing = m_dataset->state() == Dataset::State::Edit
        || m_dataset->state() == Dataset::State::Insert;
    const QString name = m_dataset->field(binding.field).name;
    const QString text = !m_dataset->isActive()
        ? QString()
        : (editing ? m_dataset->editText(name) : m_dataset->displayText(name));
    m_showing = true;
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->text() != text || edit->text().isEmpty())
            edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->setChecked(text == binding.checked);
    }
    m_showing = false;
}

void FieldBinder::show()
{
    for (const Binding &binding : std::as_const(m_bindings))
        display(binding);
    m_syncingGrid = true;
    for (const QPointer<QTableView> &grid : std::as_const(m_grids)) {
        if (!grid)
            continue;
        const int row = m_dataset->currentRow();
        if (row < 0)
            grid->selectionModel()->clearCurrentIndex();
        else if (grid->currentIndex().row() != row)
            grid->setCurrentIndex(m_dataset->index(row, std::max(grid->currentIndex().column(), 0)));
    }
    m_syncingGrid = false;
}

void FieldBinder::showField(int field)
{
    // The written field, and the calculated ones that may follow from it.
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (binding.field == field || binding.field >= m_dataset->storedFieldCount())
            display(binding);
    }
}
