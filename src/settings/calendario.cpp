/*
 * Answers fiscal-calendar queries on table [8264CalFis]. It can return the due date for one
 * period, concept and last CUIT digit, or a whole year pivoted into one row per period with ten
 * digit columns. Both queries use prepared statements with bound parameters. Month names come from
 * a fixed table, and FechaCalendario turns a stored ISO date into the day/month-abbreviation/year
 * form.
 */
#include "settings/calendario.h"

#include <QDate>

#include "core/basedatos.h"
#include "core/estado.h"

namespace rvx {

namespace {
// Indexed by month minus one; AbreviaturaMes checks the range 1..12 before indexing.
const std::array<const char*, 12> kMeses{"ene", "feb", "mar", "abr", "may", "jun",
                                          "jul", "ago", "sep", "oct", "nov", "dic"};
}  // namespace

const QList<OpcionCalendario>& ImpuestosCalendario() {
    // Built once on the first call and returned by reference; only Ingresos Brutos uses the named
    // constant, and the other codes are literals.
    static const QList<OpcionCalendario> lista{
        {QStringLiteral("Ingresos Brutos"), kImpuestoIngresosBrutos},
        {QStringLiteral("Fondo de Salud Pública"), 2},
        {QStringLiteral("Sellos"), 3},
    };
    return lista;
}

const QList<OpcionCalendario>& ConceptosCalendario() {
    static const QList<OpcionCalendario> lista{
        {QStringLiteral("DDJJ Agentes de Retención"), conceptocal::DDJJAgenteRetencion},
        {QStringLiteral("DDJJ Agentes de Percepción"), conceptocal::DDJJAgentePercepcion},
        {QStringLiteral("DDJJ Mensual Contribuyentes Directos"), conceptocal::DDJJContribuyente},
        {QStringLiteral("Detalles de Percepciones Agente de Percepción"), conceptocal::DetallePercepciones},
        {QStringLiteral("Detalles de Retención Agente de Retención"), conceptocal::DetalleRetenciones},
    };
    return lista;
}

QString BuscarVencimiento(int periodo, int concepto, int ultimoDigito) {
    return BuscarVencimiento(bd(), periodo, concepto, ultimoDigito);
}

QString BuscarVencimiento(BaseDatos& base, int periodo, int concepto, int ultimoDigito) {
    auto s = base.preparar(QStringLiteral("SELECT CalVtoPag FROM [8264CalFis] "
                                          "WHERE ImpCod = ? AND CptoCod = ? AND CalPerFisc = ? AND CalUltDig = ?"));
    // The tax code is fixed to Ingresos Brutos whatever the caller wants; only the first matching
    // row is read, and a missing row or a NULL date both give an empty string.
    s->enlazar({kImpuestoIngresosBrutos, concepto, periodo, ultimoDigito});
    if (!s->paso()) return QString();
    const QVariant v = s->valor(0);
    return v.isNull() ? QString() : v.toString();
}

QList<MesCalendario> CalendarioDelAnio(BaseDatos& base, int impuesto, int concepto, int anio) {
    // El motor no tiene tablas cruzadas: una columna por dígito con MAX(CASE ...) agrupando por
    // período da lo mismo. Las fechas ISO se ordenan como texto igual que como fechas.
    QString sql = QStringLiteral("SELECT CalPerFisc");
    // Builds ten columns, one per last digit 0..9, so column d+1 of each result row holds digit
    // d's largest stored date.
    for (int d = 0; d < 10; ++d)
        sql += QStringLiteral(", MAX(CASE WHEN CalUltDig = %1 THEN CalVtoPag END)").arg(d);
    // "Período div 100 = año" como rango, así la clave de la tabla sirve para buscar.
    sql += QStringLiteral(" FROM [8264CalFis] WHERE ImpCod = ? AND CptoCod = ? AND CalPerFisc >= ? AND CalPerFisc < ?"
                          " GROUP BY CalPerFisc ORDER BY CalPerFisc");
    auto s = base.preparar(sql);
    // Year 2024 binds 202400 and 202500, covering periods 202401 to 202412; the values are widened
    // to qint64 before multiplying.
    s->enlazar({impuesto, concepto, qint64(anio) * 100, (qint64(anio) + 1) * 100});

    QList<MesCalendario> meses;
    while (s->paso()) {
        MesCalendario m;
        m.periodo = int(s->valor(0).toLongLong());
        // Period 202403 % 100 gives 3, so mes is "mar"; a period whose month falls outside 1..12
        // gets an empty name.
        m.mes = AbreviaturaMes(m.periodo % 100);
        for (int d = 0; d < 10; ++d) {
            const QVariant v = s->valor(d + 1);
            // Digits with no date keep the default empty string.
            if (!v.isNull()) m.vencimientos[size_t(d)] = v.toString();
        }
        meses << m;
    }
    return meses;
}

QString AbreviaturaMes(int mes) {
    if (mes < 1 || mes > 12) return QString();
    return QString::fromLatin1(kMeses[size_t(mes - 1)]);
}

QString FechaCalendario(const QString& iso) {
    // Only the first ten characters are parsed, so "2024-02-10T00:00" still yields "10/feb/2024";
    // any text that does not parse, including empty, is returned unchanged.
    const QDate f = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!f.isValid()) return iso;
    return QStringLiteral("%1/%2/%3")
        .arg(f.day(), 2, 10, QLatin1Char('0'))
        .arg(AbreviaturaMes(f.month()))
        .arg(f.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace rvx
