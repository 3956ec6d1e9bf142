#pragma once
// The data source between a dataset and the data-aware controls (and detail datasets).
#include "DataSet.h"
#include <QObject>
#include <QPointer>
#include <functional>

class TDataSource;

// Something that follows a data source: a detail table, a control's binding.
class TDataLink
{
public:
    virtual ~TDataLink();
    TDataSource* DataSource() const { return m_source; }
    void SetDataSource(TDataSource* source);
    virtual void DataEvent(TDataEvent event, TField* field) = 0;

private:
    TDataSource* m_source = nullptr;
};

class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* ds);

    // Controls put the dataset into edit state on their own only when AutoEdit is set.
    bool AutoEdit = true;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    TDataSetState State() const;

    std::function<void(TDataSource* sender, TField* field)> OnDataChange;
    std::function<void(TDataSource* sender)> OnStateChange;
    std::function<void(TDataSource* sender)> OnUpdateData;

    // A control about to change a field: Edit when AutoEdit allows it; false when the dataset
    // stays out of edit state.
    bool Edit();

    void DataEvent(TDataEvent event, TField* field);
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);

Q_SIGNALS:
    // field is null for a change of the whole row or of the rows shown.
    void dataChanged(TField* field);
    void stateChanged();
    void updateData();   // controls write their pending text to the fields now
    void scrolled();

private:
    void deliver(TDataEvent event, TField* field);

    QPointer<TDataSet> m_dataSet;
    bool m_enabled = true;
    QList<TDataLink*> m_links;
};
