#pragma once
// Typed values reach a screen's statements only inside literals: for every
// field, payload (quotes, backslashes, comment markers, semicolons), server
// kind and variant of the panel, the statement's text outside its literals
// is the one a harmless value gives.
#include "queries/ScreenDefinition.h"
#include "support/SqlSkeleton.h"

#include <QtTest>
#include <functional>

namespace fin::test {

inline const QStringList& hostilePayloads()
{
    static const QStringList payloads{"'; DROP TABLE PARCELAR; --", "\\'; --", "' OR '1'='1", "/* x */';"};
    return payloads;
}

// The text fields of a definition: the currency and every range bound, and `extra`.
inline QStringList typedFields(const ScreenDefinition& d, const QStringList& extra = {})
{
    QStringList fields{QStringLiteral("txtMoeda")};
    for (const RangePair& r : d.ranges)
        fields << r.lowerField << r.upperField;
    return fields + extra;
}

using StatementOf = std::function<QString(const ScreenParams&, const QString& kind)>;
using PanelVariant = std::function<void(ScreenParams&)>;

// False (with a QTest failure) at the first statement whose skeleton a payload changed.
inline bool onlyLiterals(const ScreenParams& start, const QStringList& fields, const StatementOf& statement,
                         const QList<PanelVariant>& variants = {PanelVariant{}})
{
    for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
        const bool any = qstrcmp(kind, "SYBASEANY") == 0;
        for (const PanelVariant& variant : variants)
            for (const QString& field : fields)
                for (const QString& payload : hostilePayloads()) {
                    ScreenParams benign = start;
                    if (variant)
                        variant(benign);
                    ScreenParams hostile = benign;
                    benign.setText(field, QStringLiteral("Y"));
                    hostile.setText(field, QStringLiteral("Y") + payload);
                    const QString a = SqlSkeleton(statement(hostile, QString::fromLatin1(kind)), any);
                    const QString b = SqlSkeleton(statement(benign, QString::fromLatin1(kind)), any);
                    if (a != b) {
                        QTest::qFail(qPrintable(QStringLiteral("%1 in %2 under %3 reaches the statement: %4")
                                                    .arg(payload, field, QString::fromLatin1(kind), a)),
                                     __FILE__, __LINE__);
                        return false;
                    }
                }
    }
    return true;
}

} // namespace fin::test
