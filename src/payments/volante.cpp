/*
 * Holds the payment-slip rules with no widgets: the twelve amounts, the additional charge and
 * total, which taxes may share a slip, the due date from the tax calendar, the surcharge estimate,
 * checks before saving, and reading and writing the single [8264Pagos] row per taxpayer.
 * SumaTodos, RechazoCombinacion and ValidarVolante work only on values passed in.
 * LeerContribuyente, LeerVolante, GrabarVolante, AsignarVencimiento and EstimacionRecargo go
 * through BaseDatos. The column list from Impuestos() fixes the order of every SELECT, INSERT and
 * UPDATE, so reading and writing stay aligned.
 */
#include "payments/volante.h"

#include <cstdlib>

#include "common/informes.h"
#include "common/validacion.h"
#include "core/basedatos.h"
#include "core/reloj.h"
#include "settings/calendario.h"

namespace rvx::volante {

const QString kTitulo = QStringLiteral("Volante de Pago");
// Shown by the screen when Aporte Solidario goes with the income group for a year after 1997.
const QString kRechazoAporteSolidario =
    QStringLiteral("Esta boleta debe ser procesada en boletas separadas, ") +
    QStringLiteral("el impuesto de Aporte Solidario se procesa en boleta separada si") +
    QStringLiteral("el año de la boleta es inferior a 1997");
const QString kRechazoJuntos = QStringLiteral("Esta boleta debe ser procesada en boletas separadas, ") +
                               QStringLiteral("verifique que los impuestos puedan pagarse juntos.");

const std::array<DescripcionImpuesto, kCantidadImpuestos>& Impuestos() {
    // Built once on first call. Entries follow the Impuesto enum order, so index i gives the
    // column, field name and label of that tax.
    static const std::array<DescripcionImpuesto, kCantidadImpuestos> lista{{
        {QStringLiteral("nIngBrutos"), QStringLiteral("msknIngBrutos"), QStringLiteral("Ingresos Brutos:")},
        {QStringLiteral("nAdicional"), QStringLiteral("msknAdicional"), QStringLiteral("Adicional 10% - Ley 3565:")},
        {QStringLiteral("NFondoPSP"), QStringLiteral("mskNFondoPSP"), QStringLiteral("Fondo para Salud Pública:")},
        {QStringLiteral("nSellos"), QStringLiteral("mskNSellos"), QStringLiteral("Sellos:")},
        {QStringLiteral("nLJuegos"), QStringLiteral("msknLJuegos"), QStringLiteral("Tasa - Ley de Juegos - :")},
        {QStringLiteral("nTasaRs"), QStringLiteral("msknTasaRS"), QStringLiteral("Tasa Retributiva Servicio:")},
        {QStringLiteral("nTasaDAI"), QStringLiteral("msknTasaDAI"), QStringLiteral("Tasa Derecho Anual de Inspección:")},
        {QStringLiteral("nAporteSol"), QStringLiteral("msknAporteSol"), QStringLiteral("Aporte Solidario:")},
        {QStringLiteral("nMulta"), QStringLiteral("msknMulta"), QStringLiteral("Multa:")},
        {QStringLiteral("nActualizacion"), QStringLiteral("MsknActualizacion"), QStringLiteral("Tasa Marcas y Señales:")},
        {QStringLiteral("nIntPun"), QStringLiteral("MsknIntPun"), QStringLiteral("Recargos:")},
        {QStringLiteral("nImpBLoteria"), QStringLiteral("msknImpBLoteria"), QStringLiteral("Impuesto Billetes de Loteria:")},
    }};
    return lista;
}

namespace {

// Mitades lejos del cero al pasar de décimos de centavo a centavos.
qint64 decimosACentavos(qint64 decimos) { return decimos >= 0 ? (decimos + 5) / 10 : -((-decimos + 5) / 10); }

// Null becomes an empty QString, so a missing column and an empty one read the same.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QDate fecha(const QVariant& v) {
    if (v.isNull()) return {};
    // Only the first ten characters are parsed, so a stored value that carries a time still yields
    // its date; anything else gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The next three helpers map empty values to a null QVariant, the reverse of texto, fecha and
// entero. Integers are stored as double.
QVariant columnaFecha(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QVariant columnaTexto(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant columnaEntero(const std::optional<int>& n) { return n ? QVariant(double(*n)) : QVariant(); }

std::optional<int> entero(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    // Truncates toward zero, so 3.9 gives 3.
    return int(d);
}

}  // namespace

Suma SumaTodos(const CamposImportes& campos) {
    Suma s;
    qint64 decimos = 0;  // décimos de centavo
    if (const auto& ib = campos[IngresosBrutos]) {
        const qint64 centavos = ImporteEnCentavos(*ib);
        // The cents of Ingresos Brutos read as tenths of a cent are exactly its 10%, rounded half
        // away from zero: 123.45 gives 12345, rounded to 1235 cents, adicional 12.35.
        s.adicional = double(decimosACentavos(centavos)) / 100;
        // Equals centavos times 11 in tenths of a cent: 123.45 gives 135795, so alone it totals
        // 135.80.
        decimos = centavos * 10 + centavos;  // el importe y su décima parte, sin redondear
    }
    // Starts at FondoSalud, so whatever is typed in the Adicional field never enters the total;
    // the adicional counts only through Ingresos Brutos.
    for (int i = FondoSalud; i < kCantidadImpuestos; ++i)
        if (campos[i]) decimos += ImporteEnCentavos(*campos[i]) * 10;
    s.total = double(decimosACentavos(decimos)) / 100;
    return s;
}

QString RechazoCombinacion(const Importes& im, int anio) {
    auto no0 = [&](Impuesto i) { return im[i] != 0; };
    auto todos0 = [&](std::initializer_list<Impuesto> lista) {
        for (Impuesto i : lista)
            if (no0(i)) return false;
        return true;
    };
    // The income group needs Ingresos Brutos and Adicional together, or Fondo para Salud Pública,
    // or Aporte Solidario; Loteria is never looked at.
    const bool grupoIngresos = (no0(IngresosBrutos) && no0(Adicional)) || no0(FondoSalud) || no0(AporteSolidario);
    if (grupoIngresos && todos0({Sellos, LeyJuegos, TasaRetributiva, TasaInspeccion, MarcasSenales, Multa, Recargos})) {
        // Accepted when no Aporte Solidario is present or the year is up to 1997. Fondo 10 with
        // Aporte 5 in year 1998 is rejected.
        if (!no0(AporteSolidario) || anio <= 1997) return {};
        return kRechazoAporteSolidario;
    }
    // Slips made only of the five rates and fines are accepted in any mix.
    const bool tasas = (no0(Recargos) || no0(LeyJuegos) || no0(TasaRetributiva) || no0(Multa) || no0(MarcasSenales)) &&
                       todos0({IngresosBrutos, Adicional, FondoSalud, Sellos, TasaInspeccion, AporteSolidario});
    const auto soloUno = [&](Impuesto unico) {
        if (!no0(unico)) return false;
        // Scans up to but not including Loteria, so a Loteria amount never spoils a single-tax
        // slip.
        for (int i = IngresosBrutos; i < Loteria; ++i)
            if (i != unico && im[i] != 0) return false;
        return true;
    };
    bool ninguno = true;
    for (int i = IngresosBrutos; i < Loteria; ++i) ninguno = ninguno && im[i] == 0;
    // Ingresos Brutos alone, with Adicional zero, matches none of these cases and is rejected.
    if (tasas || soloUno(Sellos) || soloUno(TasaInspeccion) || ninguno) return {};
    return kRechazoJuntos;
}

int numeroDeTexto(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    // Anything that is not a whole number, "" included, yields 0, which both validity checks
    // reject.
    return ok ? n : 0;
}
bool anioValido(int anio) { return anio >= 1901 && anio <= 9000; }
bool mesValido(int mes) { return mes >= 1 && mes <= 12; }

// ------------------------------------------------------------------ datos guardados

std::optional<ContribuyenteVolante> LeerContribuyente(BaseDatos& bd, Cuit cuit) {
    // The inner join drops taxpayers whose locality code has no row, so they read as not found.
    // With several rows per CUIT, the one with the lowest cTipoCont wins.
    const auto filas = bd.filas(QStringLiteral("SELECT c.nCodCalle, c.cNomCalle, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.nCodLoc, "
                                               "l.cNomLoc, l.nCodPost, l.cNomProv FROM [8264Con] c "
                                               "INNER JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc "
                                               "WHERE c.nCuit = ? ORDER BY c.cTipoCont"),
                                {cuit.columna()});
    if (filas.isEmpty()) return std::nullopt;
    const auto& f = filas.first();
    ContribuyenteVolante c;
    c.cuit = cuit;
    c.codigoCalle = textoDeValor(f.value(0));
    c.nombreCalle = texto(f.value(1));
    c.numero = textoDeValor(f.value(2));
    c.piso = texto(f.value(3));
    c.depto = texto(f.value(4));
    c.codigoLocalidad = textoDeValor(f.value(5));
    c.localidad = texto(f.value(6));
    c.codigoPostal = textoDeValor(f.value(7));
    c.provincia = texto(f.value(8));
    // Business name only from the 'D' row; without one it stays empty while the address still
    // loads.
    const auto nombre = bd.filas(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit.columna()});
    if (!nombre.isEmpty()) c.razonSocial = texto(nombre.first().value(0));
    return c;
}

namespace {
// Shared by read, insert and update: year, month, due date, the twelve amount columns, then the
// cheque fields and the payment date, 20 columns.
QString columnasVolante() {
    QStringList c{QStringLiteral("nAno"), QStringLiteral("nMes"), QStringLiteral("FecVto")};
    for (const auto& i : Impuestos()) c << i.columna;
    c << QStringLiteral("nCheque") << QStringLiteral("cBanco") << QStringLiteral("cLocaBco") << QStringLiteral("FecChq")
      << QStringLiteral("FecPago");
    return c.join(QStringLiteral(", "));
}

QVariantList valoresVolante(const Volante& v) {
    QVariantList r{columnaEntero(v.anio), columnaEntero(v.mes), columnaFecha(v.vencimiento)};
    // Amounts go out rounded, never null.
    for (double importe : v.importes) r << Redondear(importe);
    r << columnaTexto(v.cheque) << columnaTexto(v.banco) << columnaTexto(v.localidadBanco) << columnaFecha(v.fechaCheque)
      << columnaFecha(v.fechaPago);
    return r;
}
}  // namespace

std::optional<Volante> LeerVolante(BaseDatos& bd, Cuit cuit) {
    const auto filas = bd.filas(QStringLiteral("SELECT ") + columnasVolante() + QStringLiteral(" FROM [8264Pagos] WHERE nCuit = ?"),
                                {cuit.columna()});
    if (filas.isEmpty()) return std::nullopt;
    const auto& f = filas.first();
    Volante v;
    v.cuit = cuit;
    v.anio = entero(f.value(0));
    v.mes = entero(f.value(1));
    v.vencimiento = fecha(f.value(2));
    for (int i = 0; i < kCantidadImpuestos; ++i) v.importes[i] = Redondear(f.value(3 + i).toDouble());
    int c = 3 + kCantidadImpuestos;
    v.cheque = texto(f.value(c++));
    v.banco = texto(f.value(c++));
    v.localidadBanco = texto(f.value(c++));
    v.fechaCheque = fecha(f.value(c++));
    v.fechaPago = fecha(f.value(c++));
    return v;
}

bool GrabarVolante(BaseDatos& bd, const Volante& v) {
    Transaccion t(bd);
    // Checks inside the transaction and returns before confirmar for an unknown CUIT, so nothing
    // is written.
    if (!LeerContribuyente(bd, v.cuit)) return false;
    const bool existe = bd.escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Pagos] WHERE nCuit = ?"), {v.cuit.columna()}).toInt() > 0;
    const QVariantList valores = valoresVolante(v);
    if (existe) {
        QStringList asignaciones;
        // Splitting the same list keeps each "= ?" in value order; the CUIT is appended last for
        // the WHERE.
        for (const QString& c : columnasVolante().split(QStringLiteral(", "))) asignaciones << c + QStringLiteral(" = ?");
        bd.ejecutar(QStringLiteral("UPDATE [8264Pagos] SET ") + asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE nCuit = ?"),
                    valores + QVariantList{v.cuit.columna()});
    } else {
        QStringList marcas;
        // The <= gives one marker more than the values, the extra one for nCuit at the front: 21
        // markers for 20 values.
        for (int i = 0; i <= valores.size(); ++i) marcas << QStringLiteral("?");
        bd.ejecutar(QStringLiteral("INSERT INTO [8264Pagos] (nCuit, ") + columnasVolante() + QStringLiteral(") VALUES (") +
                        marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    QVariantList{v.cuit.columna()} + valores);
    }
    t.confirmar();
    return true;
}

QString textoFallaGrabacion(int numero, const QString& descripcion) {
    // Only error 3075 puts a line break between number and description.
    return QString::number(numero) + (numero == 3075 ? QStringLiteral("\n") : QStringLiteral(" ")) + descripcion;
}

// ------------------------------------------------------------------ vencimiento y recargos

Vencimiento AsignarVencimiento(BaseDatos& bd, const DatosVencimiento& d) {
    // Each empty return means leave the due-date field as it is.
    if (!d.contribuyente || !mesValido(d.mes) || !anioValido(d.anio)) return {};
    if (!d.ingresos) return {};
    // Zero Ingresos Brutos clears the dates; a due date already typed in is kept from here on.
    if (*d.ingresos == 0) return {Vencimiento::VaciarFechas, {}};
    if (!d.vencimientoVacio) return {};
    // Same period and unchanged income reuse the stored FecVto, which may be a null date and leave
    // the field empty.
    if (!d.periodoDistinto && !d.ingresosCambiados) {
        if (!d.guardado) return {};
        return {Vencimiento::Poner, *d.guardado};
    }
    // The last CUIT digit picks the calendar row. The period key is year times 100 plus month, so
    // month 3 ends in 03.
    const int digito = d.cuit.digitos().right(1).toInt();
    const QString iso = BuscarVencimiento(bd, d.anio * 100 + d.mes, conceptocal::DDJJContribuyente, digito);
    return {Vencimiento::Poner, QDate::fromString(iso.left(10), Qt::ISODate)};
}

std::optional<QString> EstimacionRecargo(BaseDatos& bd, const QDate& vencimiento, const QDate& pago, double total) {
    try {
        const auto filas = bd.filas(QStringLiteral("SELECT nPorcRec FROM [8264Pref] LIMIT 1"));
        if (filas.isEmpty()) return std::nullopt;
        const QVariant porcentaje = filas.first().value(0);
        // A null percentage means no interest, so the amount equals the total once overdue.
        const double tasa = porcentaje.isNull() ? 0 : porcentaje.toDouble() / 100;
        const QDate referencia = pago.isValid() ? pago : hoy();
        // The payment date, or today when there is none, is measured against the due date; zero or
        // fewer days gives "", meaning no surcharge.
        const int dias = DiasEntreFechas(referencia, vencimiento);
        if (dias <= 0) return QString();
        // Simple interest per 30 days: rate 3, 45 days, total 1000 gives 45 × 0.03 / 30 × 1000 +
        // 1000 = 1045.
        const double monto = dias * tasa / 30 * total + total;
        return QStringLiteral("Al (") + referencia.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("), el monto aproximado a abonar es de $") + formatearNumero(monto, QStringLiteral("#,##0.00"));
    } catch (const std::exception&) {
        return QStringLiteral("No se pudo calcular el interés.!!!");
    }
}

// ------------------------------------------------------------------ controles antes de grabar

namespace {
// Bundles one failure; only the date checks pass an icon and title, and only the payment-date one
// sets pagoHoy.
FallaVolante falla(PestanaFalla pestana, CampoFalla campo, const QString& texto, Icono icono = Icono::Ninguno,
                   const QString& titulo = {}, bool pagoHoy = false) {
    FallaVolante f{pestana, campo, texto, icono, titulo, pagoHoy};
    return f;
}
}  // namespace

std::optional<FallaVolante> ValidarVolante(const PantallaVolante& p) {
    const QString titulo = kTitulo;
    using P = PestanaFalla;
    using C = CampoFalla;
    if (!anioValido(numeroDeTexto(p.anio))) return falla(P::Datos, C::Anio, QStringLiteral("Año inválido"));
    if (!mesValido(numeroDeTexto(p.mes))) return falla(P::Datos, C::Mes, QStringLiteral("Mes inválido"));
    if (!p.vencimientoValido) return falla(P::Totales, C::Vencimiento, QStringLiteral("Ingrese una fecha"), Icono::Critico, titulo);
    if (!p.pagoValido) return falla(P::Totales, C::Pago, QStringLiteral("Ingrese una fecha"), Icono::Critico, titulo, true);
    // Any bank, bank locality or typed cheque date makes the cheque number required, and a typed
    // cheque date must also be valid.
    const bool datosCheque = !p.banco.isEmpty() || !p.localidadBanco.isEmpty() || !p.fechaChequeVacia;
    if (datosCheque && p.cheque.trimmed().isEmpty()) return falla(P::Datos, C::Cheque, QStringLiteral("Ingrese número de cheque"));
    if (datosCheque && !p.fechaChequeVacia && !p.fechaChequeValida)
        return falla(P::Datos, C::FechaCheque, QStringLiteral("Fecha inválida"));
    // Runs last, so field errors are reported before the tax mix; the year is reread from text,
    // already known valid here.
    const QString rechazo = RechazoCombinacion(p.importes, numeroDeTexto(p.anio));
    if (!rechazo.isEmpty()) return falla(P::Totales, C::Ninguno, rechazo);
    return std::nullopt;
}

}  // namespace rvx::volante
