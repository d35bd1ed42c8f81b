#pragma once
// Impresión de la declaración jurada (formulario SI2201) y de sus anexos de retenciones (SI2202) y
// percepciones (SI2203) sufridas. Lo guardado (la única cabecera 8264Bol del contribuyente, sus
// renglones 8264Det, las filas 8264ReP) llega a las plantillas por las consultas guardadas Q210a y
// Q210a1; los totales, el importe en letras y los dos códigos salen de la declaración tal como la
// tiene la ventana. Cada copia va a una SalidaCopias: la ventana frmp210 pasa una SalidaVentana, la
// orden "imprimir ddjj" una SalidaPDF.
#include <QChar>
#include <QString>
#include <functional>

#include "declaration/declaracion.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
}  // namespace rvx

namespace rvx::declaracion {

extern const QString kPlantillaDeclaracion;  // "crppsi2201.rpt"
extern const QString kPlantillaAnexo;        // "crppsi2201a.rpt"
extern const QString kConsultaDeclaracion;   // "Q210a"
extern const QString kConsultaAnexo;         // "Q210a1"
extern const QString kSinRubros;             // "Contribuyente sin rubros.  Impresion cancelada."

// Marcas de las copias en papel: la del Organismo y la del contribuyente (el anexo lleva un blanco
// después de la barra).
extern const QString kCopiaOrganismo;            // "Para RVX"
extern const QString kCopiaContribuyente;        // "P/Contribuyente"
extern const QString kCopiaContribuyenteAnexo;   // "P/ Contribuyente"

// Lo que la impresión toma de la ventana además de la declaración cargada.
struct DatosImpresion {
    const Declaracion& declaracion;  // cargada (CargarForma) y con sus totales (Calcular)
    QString contribuyente;            // el nombre que muestra la ventana (lblContribuyente)
};

// El panel 1 de la barra de estado: recibe el texto de avance y "" al terminar, por cualquier
// camino. Vacía: no hay barra (una orden sin ventana).
using PanelEstado = std::function<void(const QString&)>;

// ---- Los textos de los códigos ----
// Cada uno lanza ErrorNumerado (13, con un texto claro) si un dato no cabe en su lugar fijo: un
// nombre de más de 30 caracteres, un importe de más de 11 cifras, un código de actividad de más de 6;
// nunca corre las posiciones.

// Los 39 dígitos del código de barras: "201", CUIT, año, mes, total a depositar en centavos y
// vencimiento aaaammdd. Sin vencimiento (o con un total negativo) no hay dígitos: lanza.
QString DigitosBarrasDeclaracion(const Declaracion& d);

// Los 478 caracteres del PDF417 de la declaración (uno más por cada importe negativo).
QString DatosPDF417Declaracion(const DatosImpresion& datos);

// Un agente del anexo con la suma de sus importes, como los agrupa la base.
struct AgenteAnexo {
    qint64 cuit = 0;
    double importe = 0;
};
// "202" (retenciones) o "203" (percepciones), CUIT, año, mes, cantidad de agentes y, por agente, su
// CUIT y su suma en centavos: 23 + 22 × n caracteres (uno más por cada suma negativa).
QString DatosPDF417Anexo(const Declaracion& d, QChar tipo, const QList<AgenteAnexo>& agentes);
// Los agentes del anexo del tipo y el período de la declaración, agrupados por CUIT del agente.
QList<AgenteAnexo> LeerAgentesAnexo(BaseDatos& bd, const Declaracion& d, QChar tipo);

// ---- Las consultas guardadas ----
// Se borran si existen y se crean otra vez; los valores van como literales de BaseDatos::literal (el
// código de barras, con LiteralCode128: sin dígitos, la columna BarCode queda vacía).
void CrearConsultaDeclaracion(BaseDatos& bd, Cuit cuit, const QString& digitosBarras);
void CrearConsultaAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo);

// ---- Impresión ----

// Imprime la declaración: dos copias en papel ("Para RVX", "P/Contribuyente"), la del Organismo en la
// vista previa. Avisa y devuelve false sin imprimir si el contribuyente no tiene renglones con
// cabecera guardada (kSinRubros) o si no se pudo armar el PDF417 o su imagen. true si la primera
// copia salió.
bool Imprimir(BaseDatos& bd, const DatosImpresion& datos, SalidaCopias& salida, const PanelEstado& panel = {});

// Imprime el anexo del tipo (kRetencion o kPercepcion): dos copias en papel, la del Organismo en la
// vista previa. Sin filas del período (o sin la imagen de la declaración) no imprime nada ni avisa.
// Reemplaza la imagen PDF417 de la tabla PDF por la del anexo.
void ImprimirAnexoReP(BaseDatos& bd, const DatosImpresion& datos, QChar tipo, SalidaCopias& salida,
                      const PanelEstado& panel = {});

// Los botones de la ventana (y la orden "imprimir ddjj"): en la vista previa, solo la declaración;
// en papel, la declaración y los anexos de retenciones y de percepciones, en ese orden y salga como
// salga cada uno. Devuelve lo que devolvió Imprimir.
bool ImprimirConAnexos(BaseDatos& bd, const DatosImpresion& datos, SalidaCopias& salida,
                       const PanelEstado& panel = {});

// El nombre del contribuyente directo (8264Con, tipo 'D'); vacío si no está.
QString NombreContribuyente(BaseDatos& bd, Cuit cuit);

}  // namespace rvx::declaracion
