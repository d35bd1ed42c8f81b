#pragma once
// Importes, tasas y C.U.I.T.: una sola manera de leer lo que el usuario escribe, de redondear al
// centavo y de mostrar un número, para el padrón, los parámetros, los importes en letras, los
// formularios impresos y lo que venga.
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <optional>

namespace rvx {

// ---- Redondeo ----
// Se redondea la escritura decimal más corta del número, la que el usuario tecleó o vio (1,005 y no el
// 1,00499999... que guarda el double), con las mitades lejos del cero.

// El número redondeado a "decimales" cifras, sin "-0": 1,005 → 1,01; -2,675 → -2,68; -0,001 → 0.
double Redondear(double valor, int decimales = 2);

// Centavos enteros de un importe, con el mismo redondeo (2,675 da 268). Un importe que no cabe queda
// en el extremo; NaN o infinito dan 0.
qint64 ImporteEnCentavos(double importe);

// ---- Formato ----

// Número con un patrón "#,##0.00", "00000000", "####0.00", "#,##0.00#", "0.##": separador de miles
// (si el patrón lleva ",") y decimal del locale, tantos decimales como "0" y "#" tenga el patrón
// después del punto (los "#" solo si no son ceros) y, delante, al menos tantas cifras como "0".
QString formatearNumero(double valor, const QString& patron, const QLocale& locale = QLocale());

// "#,##0.00" en el formato regional del usuario: como se muestra un importe.
QString FormatoImporte(double valor);

// ---- Lectura ----

// Importe o tasa escrito por el usuario, en su formato regional. Una sola regla:
// - separador decimal: el del locale, o el punto (la tecla de punto, y los números que llegan de la
//   base o de un archivo); uno solo;
// - separador de miles: solo el del locale, solo en un número que también lleva el separador decimal
//   del locale, y solo entre grupos de tres cifras ("1.234,50" bajo es_AR, "1,234.50" bajo en_US);
// - un "-" delante; blancos alrededor.
// Así, bajo es_AR "3,5", "3.5" y "1.234,50" se leen, y "1.234" es 1,234; bajo en_US "3,5" y "1,234"
// no se leen (la coma es allí de miles: se rechaza antes que leer otro número). nullopt si no es
// un número.
std::optional<double> LeerImporte(const QString& texto, const QLocale& locale = QLocale());

// ---- C.U.I.T. ----

// Pesos de los diez primeros dígitos.
extern const QString kPesosCuit;  // "5432765432"

// Texto de 11 dígitos (sin guiones), distinto de cero, con el dígito verificador correcto.
// Resto 1: nunca es válido. Resto 0: el último dígito debe ser 0.
bool ValidarCuit(const QString& cuit);

// El aviso del padrón y del volante cuando ValidarCuit falla.
extern const QString kCuitInvalido;  // "C.U.I.T. inválido."

// La otra variante, la de clientes y proveedores y de los diálogos de impresión de formularios, con
// sus dos avisos.
extern const QString kCuitIngreseCorrecto;  // "Ingrese Nro.Correcto"
extern const QString kCuitDigitoErroneo;    // "dígito erróneo"

// Devuelve el aviso que corresponde ("" si el CUIT es correcto).
// Menos de 10 caracteres, o alguno de los diez primeros que no sea dígito: kCuitIngreseCorrecto.
// Verificador = 11 − (suma mod 11), 0 si el resto es 0; si da 10 se vuelve a calcular con "23"
// en lugar de los dos primeros dígitos. Distinto del 11.º carácter: kCuitDigitoErroneo.
QString ValidarCuitDigito(const QString& cuit);

// Un C.U.I.T. como valor: un número de 11 cifras a lo sumo (0 es "ninguno"), que se guarda en las
// columnas nCuit (DOUBLE) y se escribe con la máscara "##-########-#".
class Cuit {
public:
    Cuit() = default;
    Cuit(qint64 numero) : numero_(numero) {}  // NOLINT: un número entero es un C.U.I.T.
    // Un double (la columna tal como llega) pasa por deColumna: redondear es decisión de quien lee.
    template <typename T>
        requires std::floating_point<T>
    Cuit(T) = delete;

    // El texto de un campo "##-########-#" sin guiones ni blancos (lo que controla ValidarCuitDigito).
    static QString sinSeparadores(const QString& texto);

    // Los dígitos de un campo "##-########-#" o un texto de 11 dígitos: guiones y blancos no cuentan.
    // Sin dígitos da Cuit(); nullopt si queda otra cosa o más de 11 dígitos.
    static std::optional<Cuit> deTexto(const QString& texto);
    // El valor de una columna nCuit; nulo o no numérico da Cuit().
    static Cuit deColumna(const QVariant& valor);

    qint64 numero() const { return numero_; }
    double columna() const { return double(numero_); }  // como se guarda y se enlaza
    bool vacio() const { return numero_ == 0; }
    QString digitos() const;     // once dígitos, con ceros a la izquierda
    QString conGuiones() const;  // "20-12345678-6"
    bool valido() const { return ValidarCuit(digitos()); }

    friend auto operator<=>(const Cuit&, const Cuit&) = default;

private:
    qint64 numero_ = 0;
};

}  // namespace rvx
