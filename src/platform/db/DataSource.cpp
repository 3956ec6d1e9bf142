/*
 * Connects a dataset to the objects that follow it. A TDataLink enters a TDataSource's link list
 * through SetDataSource, and the source unhooks every link when it is destroyed. Dataset events
 * come in through DataEvent, which drops all but deUpdateRecord while the source is disabled.
 * deliver then hands each event to every link first, and afterwards to the matching callback and
 * Qt signal.
 */
#include "DataSource.h"

TDataLink::~TDataLink()
{
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        m_source->RemoveLink(this);
    m_source = source;
    if (m_source)
        m_source->AddLink(this);
}

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TDataSource::~TDataSource()
{
    // Iterates a copy, because each SetDataSource(nullptr) calls RemoveLink and so shrinks m_links
    // while the loop runs.
    for (TDataLink* l : QList<TDataLink*>(m_links))
        l->SetDataSource(nullptr);
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* ds)
{
    if (m_dataSet == ds)
        return;
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
    m_dataSet = ds;
    if (ds)
        ds->AddDataSource(this);
    // Goes through DataEvent, so a disabled source does not announce the new dataset.
    DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    // The controls hear of it either way, so they blank out (or show the row again).
    deliver(TDataEvent::deUpdateState, nullptr);
    // Uses deliver rather than DataEvent: when disabling, m_enabled is already false, and
    // DataEvent would drop both events.
    deliver(TDataEvent::deDataSetChange, nullptr);
}

TDataSetState TDataSource::State() const
{
    return (m_dataSet && m_enabled) ? m_dataSet->State() : TDataSetState::dsInactive;
}

bool TDataSource::Edit()
{
    if (!m_dataSet || !m_dataSet->Active())
        return false;
    const TDataSetState s = m_dataSet->State();
    if (s == TDataSetState::dsEdit || s == TDataSetState::dsInsert)
        return true;
    if (s == TDataSetState::dsBrowse && AutoEdit)
        m_dataSet->Edit();
    // The state is read again because the dataset can stay in browse, either when AutoEdit is off
    // or when its Edit leaves the state unchanged.
    return m_dataSet->State() == TDataSetState::dsEdit || m_dataSet->State() == TDataSetState::dsInsert;
}

void TDataSource::AddLink(TDataLink* link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void TDataSource::RemoveLink(TDataLink* link)
{
    m_links.removeAll(link);
}

void TDataSource::DataEvent(TDataEvent event, TField* field)
{
    // deUpdateRecord passes even when disabled, so bound controls still write their pending text
    // into the fields.
    if (!m_enabled && event != TDataEvent::deUpdateRecord)
        return;
    deliver(event, field);
}

void TDataSource::deliver(TDataEvent event, TField* field)
{
    // Walks a copy, so a link whose handler unhooks itself or another link does not disturb the
    // loop.
    for (TDataLink* l : QList<TDataLink*>(m_links))
        l->DataEvent(event, field);
    switch (event) {
    case TDataEvent::deUpdateState:
        if (OnStateChange)
            OnStateChange(this);
        Q_EMIT stateChanged();
        break;
    case TDataEvent::deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        Q_EMIT updateData();
        break;
    case TDataEvent::deFieldChange:
        if (OnDataChange)
            OnDataChange(this, field);
        Q_EMIT dataChanged(field);
        break;
    case TDataEvent::deDataSetScroll:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        Q_EMIT dataChanged(nullptr);
        Q_EMIT scrolled();
        break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        Q_EMIT dataChanged(nullptr);
        break;
    default: break;
    }
}
