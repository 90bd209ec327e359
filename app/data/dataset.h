#pragma once

#include "changelog.h"
#include "dataseterror.h"
#include "fielddef.h"
#include "record.h"
#include "rowindex.h"
#include "roworders.h"
#include "rowstore.h"
#include "storeobserver.h"
#include "tablestore.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The rows of one table, or of one query, held in memory for the windows: a table model for
// grids, a current row for forms, an order by named columns, a row filter, calculated and
// lookup fields, and held changes written to the database on request.
//
// The rows are held by a TableStore of typed values, which reads them (a table's through the
// client's own cursor, a query's through Qt's driver) and which other datasets over the same
// table may show too, each a view over it (setSource); every order (RowOrders) and
// the filtered view are vectors of row numbers, kept up to date in place by each post, as are
// the store's indexes of keys and lookups (RowIndex), so a write never re-reads the table nor
// reads all its rows. Changes made through post and remove are held in a ChangeLog
// until applyUpdates() writes them in one transaction with bound parameters; when the
// database refuses one, nothing is written, the rows and the log stay as they were and
// the database's message is thrown as a DatasetError.
class Dataset : public QAbstractTableModel, private StoreObserver
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    using Calculation = std::function<QVariant(const Record &)>;
    using RowFilter = std::function<bool(const Record &)>;  // true keeps the row
    // Called when the view is built (and for each posted row) to make the row filter, so
    // that it can read what it compares with once; an empty filter keeps every row.
    using FilterFactory = std::function<RowFilter()>;

    explicit Dataset(const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return m_name; }

    // ---- source and fields (while closed) ----
    void setConnectionName(const QString &connectionName);
    QString connectionName() const { return m_connectionName; }
    // A table dataset reads every stored field of the table and writes its changes back to
    // it, by primary key (by all the old values of the row where the table has no key).
    void setTable(const QString &table, const QList<FieldDef> &fields);
    QString table() const { return m_table; }
    // A query dataset reads the rows of a statement; values are bound to its ":NAME"
    // placeholders. With fields given, result columns are taken by name and others are
    // ignored; without, the fields are the result's columns. Closes the dataset.
    void setQuery(const QList<FieldDef> &fields);
    void setSql(const QString &sql, const QVariantMap &parameters = {});
    QString sql() const { return m_sql; }
    QVariantMap parameters() const { return m_parameters; }
    void addCalculatedField(const FieldDef &field, Calculation calculation);
    // field takes the value of resultField in the row of lookup whose lookupKeyField equals
    // this row's keyField (a hash on lookup's rows, its filter aside); null when none.
    void addLookupField(const FieldDef &field, const QString &keyField, Dataset *lookup,
                        const QString &lookupKeyField, const QString &resultField);
    // Makes this dataset a view over source's rows (a table dataset over the same table and
    // stored fields, set before): the rows, their held changes and indexes are held once, by
    // both; each keeps its own fields' formats, calculated fields, order, filter, current row
    // and entry. Whatever one writes the other shows at once; the first to open reads the
    // rows, the other's opening only orders them. Throws DatasetError when the two differ.
    void setSource(Dataset *source);
    // The memory the rows hold (shared with the views over them).
    size_t storeBytes() const { return m_data->bytes(); }
    // recordCount() counts every row of the result, the filter aside.
    void setCountsWholeResult(bool whole) { m_countsWholeResult = whole; }
    // Called every 1,000 rows read while opening, with the count read so far: a large table
    // takes a while, and the caller may show it.
    void setReadProgress(std::function<void(int rowsRead)> progress) { m_readProgress = std::move(progress); }

    // ---- opening ----
    void open();   // throws DatasetError; no-op when already open
    void close();  // discards held changes (those of the views still open stay)
    bool isActive() const { return m_state != State::Inactive; }
    // Reads the rows again keeping order, filter and, by key, the current row, in every view
    // over them (an entry under way in another view stays). Throws DatasetError while changes
    // are held.
    void refresh();

    // ---- fields ----
    int fieldCount() const { return int(m_fields.size()); }
    int storedFieldCount() const { return m_storedCount; }
    int fieldIndex(const QString &name) const;  // -1 when absent
    const FieldDef &field(int index) const { return m_fields[index].def; }
    const FieldDef &field(const QString &name) const;  // throws DatasetError when absent
    void setDisplayFormat(const QString &field, const QString &format);
    void setEditFormat(const QString &field, const QString &format);

    // ---- order and filter ----
    // Column names separated by ";"; compared as stored text, nulls first, ties in reading
    // order. Empty: the order the rows were read in (the table's own when no order was set
    // before opening). Orders once built are kept up to date, so switching back and forth
    // costs no sort.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const;
    void setFilter(FilterFactory factory);
    void refilter();

    // ---- current row ----
    int recordCount() const;   // rows of the view (of the whole result, see above)
    int resultCount() const;   // every row held, the filter aside
    bool isEmpty() const { return m_view.empty(); }
    int currentRow() const { return m_current; }  // row of the view; -1 when none
    // Moves return false, and do not move, while a row is being entered: the entry is
    // neither posted unchecked nor dropped.
    bool setCurrentRow(int row);
    bool first();
    bool prior();
    bool next();
    bool last();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // Moves to the first row of the view whose fields equal the values exactly.
    bool locate(const QString &field, const QVariant &value);
    bool locate(const QStringList &fields, const QVariantList &values);
    // Moves to the first row whose leading order column sorts at or after text, or to the
    // last row when none does. False without an order or rows.
    bool findNearest(const QString &text);
    // The value of resultField in the first row (filter aside) whose keyField equals key.
    QVariant lookup(const QString &keyField, const QVariant &key, const QString &resultField) const;

    // ---- values of the current row (the entry's while one is being entered) ----
    QVariant fieldValue(int field) const;
    QVariant fieldValue(const QString &name) const;
    QString displayText(const QString &name) const;  // display format and mask
    QString editText(const QString &name) const;     // edit format
    QVariant value(int row, int field) const;        // a row of the view
    QString displayText(int row, int field) const;
    Record record(int row) const;

    // ---- editing ----
    State state() const { return m_state; }
    void edit();    // an empty dataset starts a new row instead
    void append();  // a new blank row, placed by the order when posted
    // Throws DatasetError outside Edit and Insert, and for a value or text that is not of
    // the field's kind.
    // A text is read as the field's kind ("1.234,50", "31/12/2024", "" for null).
    void setFieldValue(const QString &name, const QVariant &value);
    void setFieldValue(int field, const QVariant &value);
    void post();    // the entry becomes a held change; checks first (addBeforePost)
    // Runs the checks of a post on the entry without posting it: for a caller that writes the
    // entry's values by a statement of its own. Throws DatasetError.
    void checkEntry() const;
    void cancel();
    void remove();  // holds the deletion of the current row
    // A check run at each post before anything changes; it throws DatasetError to stop it.
    int addBeforePost(std::function<void()> check);
    void removeBeforePost(int id);

    // ---- held changes ----
    bool hasPendingUpdates() const;
    void applyUpdates();   // one transaction; throws DatasetError as described above
    void commitUpdates();  // forgets the applied changes
    void cancelUpdates();  // undoes the changes not yet applied
    // A new row written by a statement of the table's own in place of the plain INSERT, for
    // a table whose new rows take more than one (a number the database gives under a lock):
    // called at the apply with the entry's stored values, it writes them in a transaction of
    // its own and returns them as stored, or throws DatasetError (of its own kind, which the
    // apply passes on). Set for every view over the rows; a new row is then applied alone.
    using InsertWriter = TableStore::InsertWriter;
    void setInsertWriter(InsertWriter writer) { m_data->setInsertWriter(std::move(writer)); }
    // What every window does to save: post, apply and commit. When the database refuses,
    // the dataset is back in the state of before, the entry holding what was typed; but
    // when another user has changed a column the entry changes, the entry is dropped and
    // the row read again: it shows what is stored, and the error's cause is Changed.
    void postAndApply();
    // The same for deleting the current row: when refused, the row is back; when another
    // user deleted it already, it is gone and the error's cause is Deleted.
    void removeAndApply();
    // Reads the current row again from the table, by its key, in every view over the rows:
    // what other users changed is seen, as an entry begins from what is stored now. When the
    // table holds it no more, the row leaves every view, the next one (the one before, for
    // the last) becomes current, and DatasetError of cause Deleted is thrown. Nothing is read
    // while a row is entered, for a query or a table without key, nor for a row with a
    // change not yet written.
    void rereadCurrent();
    // The same for the row of that key, wherever it is (the filter aside), the current row
    // staying current: for a window that wrote the row by a statement of its own. Nothing is
    // read while this view enters a row, nor for a row with a change not yet written; a row
    // the table holds no more leaves every view. Throws DatasetError.
    void rereadRow(const QVariantList &key);

    // ---- QAbstractTableModel ----
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A value converted to a field kind; an empty text of an amount, a date or a number is
    // null. Throws DatasetError for a text that is not of the kind.
    static QVariant toFieldValue(FieldDef::Kind kind, const QVariant &value);
    // The value of a calculated or lookup field (index from storedFieldCount() on) in a
    // record of this dataset.
    QVariant calculatedValue(int field, const Record &record) const;

signals:
    void currentChanged();  // another row became current, or the current one changed
    void stateChanged(Dataset::State state);
    void fieldChanged(int field);  // a field of the entry was written
    void formatChanged();          // a display or edit format changed

private:
    using Status = ChangeLog::Status;

    struct Field {
        FieldDef def;
        Calculation calculation;  // calculated fields
        int lookupKey = -1;       // lookup fields: this dataset's key field
        Dataset *lookup = nullptr;
        QString lookupKeyField;
        QString lookupResultField;
    };

    // What a post or a removal changed, to put it back when the database refuses it.
    struct Undo {
        ChangeLog::Snapshot change;
        State state = State::Browse;
        QVariantList buffer;
        int editRow = -1;
        int currentRow = -1;  // the row itself, not its place in the view
    };

    // Where a row stood in this view before its values change (see rowChanging).
    struct Move {
        int position = -1;
        std::vector<size_t> orders;  // the orders it was taken out of
    };
    // What a view keeps across a re-read of its rows: the current row and the entry's, by key.
    struct Place {
        QVariantList currentKey;
        int position = -1;
        QVariantList editKey;
    };

    RowStore &rows() const { return m_data->rows(); }
    ChangeLog &changes() const { return m_data->changes(); }
    QSqlDatabase database() const;
    TableStore::Source source() const;
    void load();  // reads the rows unless a view did, builds order and view; closed when it fails
    void opened();  // first row current, browsing, and the signals
    bool sameStoredFields(const Dataset &other) const;
    void useStore(std::shared_ptr<TableStore> store);
    void readRows();
    void takeResultFields();  // a query's stored fields, where they are the result's columns
    void clearView();
    void resolveOrders();
    void activateOrder();  // the order of m_indexNames
    QVariantList keyOf(int row) const;
    Place place() const;
    void rebuildView();
    RowFilter currentFilter() const { return m_filterFactory ? m_filterFactory() : RowFilter(); }
    bool keeps(const RowFilter &filter, int row) const;
    // Told by the store (StoreObserver).
    void rowAdded(int row) override;
    void rowTaken(int row) override;
    void rowChanging(int row, RowVersion next) override;
    void rowChanged(int row) override;
    void rowsRereading() override;
    void rowsReread() override;
    void rereadFailed() override;
    const RowOrders &orders() const override { return *m_orders; }
    void removeFromView(int position);
    void insertIntoView(int row);
    int viewPosition(int row) const;  // -1 when not in the view
    Record currentRecord() const;
    Record storedRecord(int row) const { return Record(*this, rows(), rows().version(row)); }
    RowIndex &rowIndex(const QList<int> &fields) const { return m_data->index(fields); }
    int rowWithValues(const QList<int> &fields, const QVariantList &values) const;
    void setCurrent(int row, bool bof = false, bool eof = false);
    void setState(State state);
    bool canMove() const { return m_state == State::Browse; }
    int requireField(const QString &name) const;
    ChangeLog::Target target() const;
    Undo postRow();
    void applyNewRow(int row);
    void undo(const Undo &undo);
    std::optional<QVariantList> readStored(int row) const;  // by key; none when gone
    void replaceStored(int row, const QVariantList &values);
    void dropRow(int row);
    static DatasetError deletedError();
    // Told of a failed use of the database: a lost connection is opened again at the next.
    void failed(const DatasetError &error) const;

    QString m_name;
    QString m_connectionName;
    QString m_table;
    QString m_sql;
    QVariantMap m_parameters;
    bool m_fieldsFromResult = false;
    bool m_countsWholeResult = false;

    std::vector<Field> m_fields;
    int m_storedCount = 0;
    QHash<QString, int> m_fieldIndex;
    QList<int> m_keyFields;

    // Every row read or posted (a dead row holds no version), each row's status and the
    // changes not yet the database's, and the indexes: this dataset's own, or shared.
    std::shared_ptr<TableStore> m_data;
    std::unique_ptr<RowOrders> m_orders;

    QStringList m_indexNames;  // the order in force
    FilterFactory m_filterFactory;
    RowSequence m_view;  // the rows of the active order the filter keeps
    Move m_moving;       // of the row the store is changing
    Place m_rereadPlace; // kept while the store reads the rows again

    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    QVariantList m_buffer;  // the entry in Edit and Insert
    int m_editRow = -1;     // the row under Edit

    QHash<int, std::function<void()>> m_beforePost;
    int m_nextCheckId = 0;
    std::function<void(int)> m_readProgress;
};
