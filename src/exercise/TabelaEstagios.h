#pragma once
// The working stage table of the offline exercise test: a dataset whose rows live in this
// object's memory only (a vector of rows), with the fields of the stored stages and the unique
// key NumeroExame;NumeroEstagio. Two forms, two windows or two workstations never share it; it
// is gone with the form. The stage grids, the field events and the marks work on it as on any
// dataset; the stored stages are copied in when the form is shown and back when it keeps its
// changes.
#include "DataSet.h"

#include <map>

class TTabelaEstagios : public TDataSet
{
    Q_OBJECT
public:
    explicit TTabelaEstagios(TDatabase* banco, QObject* owner = nullptr);

    // Stage numbers in order of the rows (tests and checks).
    QList<int> NumerosDosEstagios();

protected:
    void doOpen() override;
    void doClose() override;
    void storedRows(const QVector<int>& columns, const std::function<void(RowEntry&)>& take) override;
    TRecord fetchStored(qint64 id) override;
    qint64 storedInsert(TRecord& values) override;
    void storedUpdate(qint64 id, const TRecord& oldValues, TRecord& values, const QVector<bool>& changed) override;
    void storedDelete(qint64 id, const TRecord& oldValues) override;
    QByteArray sortKey(const TRecord& values) const override;
    bool writesToTable() const override { return false; }
    QString tableKey() const override;

private:
    void checaChave(qint64 id, const TRecord& values) const;
    std::map<qint64, TRecord> m_linhas;
    qint64 m_proximo = 0;
    int m_colExame = 0;
    int m_colEstagio = 1;
};
