#pragma once
// The row loop's tools: conversion of a run's amounts into the screen's
// currency, and the per-run helpers a screen's row reader calls (field
// indexes, dates, amounts, totals, row colours).
#include "db/Database.h"
#include "services/ModMoeda.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace fin {

class GridModel;

// Conversion of a run's amounts into the screen's currency at the run's date:
// ConversionFactor once per source currency (its cache reports a missing rate
// once per run), then one multiplication per amount, rounded to its cents.
class AmountConverter {
public:
    AmountConverter(const QString& currency, const QDate& day);
    // No value when the source currency has no rate.
    std::optional<double> convert(double amount, const QString& sourceCurrency);
    // The same at another date (a row's own date, a month end): one rate statement
    // per source currency for the whole run, whatever the number of dates.
    std::optional<double> convertAt(double amount, const QString& sourceCurrency, const QDate& day);

private:
    std::optional<double> factor(const QString& sourceCurrency);
    std::optional<double> factorAt(const QString& sourceCurrency, const QDate& day);
    QString m_currency;
    QString m_day;
    QString m_lastSource;
    std::optional<double> m_lastFactor;
    QHash<QString, std::optional<double>> m_factors;
    // Factors at other dates: each currency's quotations read once per run
    // (RateTable), any date answered from memory; the last one asked first.
    QString m_lastAtSource;
    qint64 m_lastAtDay = 0;
    std::optional<double> m_lastAtFactor;
    RateTable m_rates;
};

// The row loop's tools, made once per run.
class RowFill {
public:
    RowFill(GridModel& model, const QString& currency, const QDate& serverDate, int totals);

    GridModel& model() const { return m_model; }
    const QDate& serverDate() const { return m_serverDate; }

    // A field's index in the row source; throws DbError when the statement has no such alias.
    static int field(const Recordset& rs, const QString& alias);

    // The amount in the screen's currency at the run's server date. No value
    // when the source currency has no rate (reported once per run).
    std::optional<double> convert(double amount, const QString& sourceCurrency)
    {
        return m_converter.convert(amount, sourceCurrency);
    }
    std::optional<double> convertAt(double amount, const QString& sourceCurrency, const QDate& day)
    {
        return m_converter.convertAt(amount, sourceCurrency, day);
    }
    // Adds a converted amount to a total; no value adds nothing.
    void add(int total, std::optional<double> amount);
    double total(int index) const { return m_totals.at(index); }
    const QList<double>& totals() const { return m_totals; }

    // A date cell from a field (a day number or a date-time; null leaves it empty).
    void setDate(int column, const Recordset& rs, int field);
    // An amount cell: the value, or empty when there is none.
    void setAmount(int column, std::optional<double> amount);
    // The row colour of an open instalment by its due date field: before the
    // run's server date "Parcelas Vencidas", else "Parcelas a Vencer".
    void colorOpen(const Recordset& rs, int dueField);
    // The row colour by a date field against the run's server date.
    void colorByDate(const Recordset& rs, int dateField, const QColor& before, const QColor& from);

private:
    GridModel& m_model;
    AmountConverter m_converter;
    QDate m_serverDate;
    double m_todaySerial;
    QList<double> m_totals;
};

} // namespace fin
