#pragma once

#include "CachedDataset.h"
#include "DisplayDataset.h"

#include <QObject>

// The definitions data module: the master lists the other windows choose from
// (equipment and article types, technical-data items and groups, states, priorities,
// fault causes, maintenance origins, storage locations, commission numbers).
class TDBDef : public QObject
{
    Q_OBJECT
public:
    // Opens every list.
    explicit TDBDef(Db &db, QObject *parent = nullptr);
    ~TDBDef() override;

    CachedDataset IBQAtp;
    DisplayDataset IBQPri;
    DisplayDataset IBQZst;
    CachedDataset IBQTed;
    CachedDataset IBQHrk;
    CachedDataset IBQSrk;
    CachedDataset IBQLao;
    CachedDataset IBQBko;
};

extern TDBDef *DBDef;
