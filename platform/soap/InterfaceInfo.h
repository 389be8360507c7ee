#pragma once

#include "platform/soap/TypeInfo.h"

#include <QList>
#include <QString>

namespace soap {

enum class ParamMode { Const, Var, Out };

struct ParamInfo {
    QString name;
    ValueKind kind = ValueKind::Text;
    const TypeInfo *type = nullptr; // for enumerations, classes, arrays and aliases
    ParamMode mode = ParamMode::Const;
};

struct OperationInfo {
    QString name;
    QList<ParamInfo> params;
    bool hasResult = false;
    ValueKind resultKind = ValueKind::Text;
    const TypeInfo *resultType = nullptr;
};

// A service interface's type description: what RegisterInterface files.
struct InterfaceInfo {
    QString unit;
    QString name;
    QString guid;
    QList<OperationInfo> operations;
};

} // namespace soap
