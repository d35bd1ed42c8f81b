#pragma once
// Controles y conversiones de lo que el usuario escribe, compartidos por todas las ventanas:
// períodos y fechas, rango SQL de un mes, números para SQL, rutas,
// tecla decimal y configuración regional. Aquí no hay widgets: las piezas que tocan campos están
// en ventanas/campos.h.
#include <QChar>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

#include "common/importes.h"

namespace rvx {

// El CUIT (ValidarCuit, ValidarCuitDigito, Cuit) y la lectura de importes están en importes.h.

// ---- Períodos y fechas ----

// Los seis dígitos de un campo "##/####" (mes y año). Vacío (o solo blancos): 0.
// Mes fuera de 1..12: muestra "Error en el mes." y devuelve 2. Año anterior a 1950 o posterior
// al año de hoy(): muestra "Error en el año." y devuelve 3. Mensajes críticos, título "Atención".
int ValidarMesAnio(const QString& digitos);

// mes × 10000 + año → "mm/aaaa"; 0 → "".
QString FormatoPeriodo(qint64 periodo);

// año × 100 + mes; 0 si algún texto no es un número entero o el mes pasa de 12.
int PeriodoNumerico(const QString& anio, const QString& mes);

// Error propio del programa al armar el rango de un mes.
constexpr int kErrorBetween = 60000;

// Primer y último día del mes de un texto "mm/aaaa", como fechas ISO 'aaaa-mm-dd' (la forma en que
// la base guarda las fechas), para enlazarlas como valores. Otro largo o una fecha imposible muestran
// "Error número:" + número + "\n" + descripción + "\n«cecBetween»" (crítico, "Atención") y no dan nada.
std::optional<std::pair<QString, QString>> RangoMes(const QString& mesAnio);

// La misma condición escrita para una sentencia: "BETWEEN '2000-02-01' AND '2000-02-29'"; "" si hubo error.
QString cecBetween(const QString& mesAnio);

// Días entre fechas contando meses de 30 días, de fecha2 a fecha1 (negativo si fecha1 es anterior).
// Número de 16 bits: una diferencia que no cabe queda en el extremo. Fechas no válidas: 0.
qint16 DiasEntreFechas(const QDate& fecha1, const QDate& fecha2);

// Último día del mes que sigue al de la fecha.
QDate UltimoDiaMesSiguiente(const QDate& fecha);

// ---- Números para SQL ----

// Número escrito por el usuario, leído con LeerImporte → texto con punto decimal y un blanco delante
// si es positivo (" 1234.56", "-12.5"); "" si el texto no es un número.
QString NumeroParaSql(const QString& texto);
// Con símbolo decimal ".", la primera coma del texto pasa a ser punto, salvo que el texto ya tenga un
// punto (entonces queda igual). Con otro símbolo el texto queda igual.
QString NumeroParaSql(const QString& texto, QChar simboloDecimal);

// ---- Archivos y carpetas ----

// Hay al menos un archivo que responde a la ruta; el nombre puede llevar comodines ("Ret*.txt")
// y se compara sin distinguir mayúsculas. Las carpetas no cuentan.
bool ExisteArchivo(const QString& ruta);

// Bytes libres para el usuario en el volumen de la ruta; 0 si no se puede consultar.
qint64 EspacioLibre(const QString& ruta);

// El texto hasta la última barra inclusive ("/" o "\"); "" si no tiene ninguna.
QString CarpetaDeRuta(const QString& ruta);

// ---- Configuración regional ----

// Los cuatro símbolos que deciden si se pueden escribir importes.
struct SeparadoresRegionales {
    QString milesNumero;
    QString decimalNumero;
    QString milesMoneda;
    QString decimalMoneda;
};

// Los símbolos del formato regional del usuario (QLocale(): el del sistema o el fijado con setDefault).
SeparadoresRegionales LeerSeparadoresRegionales();

// Miles ≠ decimal en número y en moneda, y los mismos símbolos para número y para moneda.
bool ConfiguracionRegionalUsable(const SeparadoresRegionales& s);

// Símbolo decimal del usuario. Lo guarda la verificación regional al arrancar; antes de eso se toma
// del formato regional vigente.
QChar SimboloDecimal();
void FijarSimboloDecimal(QChar simbolo);  // QChar() vuelve a tomarlo del formato regional

// ---- Tecla decimal ----

// Tecla de un campo de importe o tasa (Backspace = '\b'): devuelve el carácter que se acepta o 0.
// El punto se convierte en el símbolo decimal y se rechaza si el texto ya lo tiene; fuera de eso solo
// pasan dígitos y Backspace (una coma escrita directamente se rechaza).
QChar FiltrarTeclaDecimal(const QString& texto, QChar tecla, QChar simboloDecimal);
QChar FiltrarTeclaDecimal(const QString& texto, QChar tecla);  // con SimboloDecimal()

// Los dígitos de un texto, en orden (un campo con máscara deja separadores y blancos).
QString Digitos(const QString& texto);

}  // namespace rvx
