#pragma once
// Piezas que comparten los formularios de inscripción (inicio de actividades, altas y bajas, cambio de
// domicilio, cese): los renglones de ancho fijo de sus PDF417, las listas de códigos que la pantalla
// ofrece y que los informes leen como tablas, y la tabla de impuestos. Sin widgets.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "register/domicilio.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::inscripcion {

// El texto de un PDF417 armado campo por campo: números con ceros a la izquierda, textos con blancos a
// la derecha, un nulo o vacío con el ancho entero en ceros (números y fechas) o blancos (textos). Un
// número que no cabe en su ancho no se corta: el renglón queda fallado con el motivo, para que nunca
// se imprima un código distinto del guardado.
class RenglonPDF {
public:
    void literal(const QString& texto) { texto_ += texto; }
    void numero(const QVariant& valor, int ancho, const QString& que = QString());
    // Un texto más largo que su ancho se corta, salvo con "entero", que falla el renglón.
    void texto(const QVariant& valor, int ancho, bool entero = false);
    // Una fecha guardada (texto ISO) como "yyyymmdd"; nula: ocho ceros.
    void fecha(const QVariant& valor);
    // Un domicilio de 77 caracteres tomado de la fila desde la columna "desde", en el orden del código:
    // código de calle 4, calle 22, barrio 15, número 5, piso 2, departamento 3, estafeta 6, teléfono 15 y
    // localidad 5.
    void domicilio(const QVariantList& fila, int desde, bool entero = false);
    bool fallo() const { return !motivo_.isEmpty(); }
    QString motivo() const { return motivo_; }
    QString texto() const { return texto_; }
    int largo() const { return int(texto_.size()); }

private:
    QString texto_;
    QString motivo_;
};

// Un código de calle de más de cuatro cifras no entra en el código PDF417 del formulario.
QString calleNoCabe(qint64 codigo);
// Si el motivo por el que no se armó un PDF417 es una calle que no cabe, lo avisa (el usuario tiene que
// cambiarla; los demás motivos tienen su mensaje, o ninguno, en cada formulario). true si avisó.
bool avisarSiCalleNoCabe(const QString& motivo, const QString& titulo);

// Codifica el texto del PDF417 y guarda su imagen en la tabla PDF bajo el C.U.I.T.; los errores de la
// imagen siguen el manejador estándar con el título del diálogo y la etiqueta "ImagenPDF". "codificado"
// dice si el codificador aceptó el texto (sin él no se intenta la imagen).
bool guardarPDF417(BaseDatos& bd, const QString& cuit, const QString& datos, const QString& titulo, bool* codificado = nullptr);

// Un domicilio leído de una fila desde la columna "desde", en este orden: código de calle, calle,
// número, barrio, piso, departamento, estafeta, teléfono y localidad (0 si no está en el catálogo).
domicilio::Domicilio domicilioGuardado(BaseDatos& bd, const QVariantList& fila, int desde = 0);

// Las listas de códigos de la pantalla, en su orden: el texto de cada entrada lleva su código adelante.
QStringList formasJuridicas();  // "1 - Unipersonal" ... "17 - Otros"
QStringList tiposDocumento();   // "1 - DNI" ... "4 - Otros"
QStringList regimenesIva();     // "1 - Responsable Inscripto" ... "4 - Monotributista"
// El régimen como lo lee el formulario impreso: sin el número ("Responsable Inscripto"); 1 a 4.
QString textoRegimen(int tipoIva);

// Las tablas cbonForJuridica, cbonTipoDocum y cbonTipoIVA (Code, Desc) con las entradas de las listas
// (el régimen lleva los códigos 0–3), que los informes unen por código. Se escriben de nuevo enteras.
void reflejarListas(BaseDatos& bd);

struct Impuesto {
    int codigo = 0;
    QString descripcion;
};
// La tabla Impuesto en su orden guardado.
QList<Impuesto> leerImpuestos(BaseDatos& bd);

// Cierre de ejercicio como día × 100 + mes (31 de diciembre: 3112). Se escribe "31/12" o "31/dic" y se
// muestra "31/dic"; tiene que ser un día del año 1999 (el 29 de febrero no lo es).
std::optional<int> leerCierreEjercicio(const QString& texto);
QString textoCierreEjercicio(int valor);  // 0: vacío

// Cuenta corriente y número de inscripción: hasta siete cifras, mostradas con una barra antes de la
// última ("123456/7"). Un 0 guardado se muestra vacío.
QString conBarra(const QString& digitos);
QString conBarra(qint64 numero);

}  // namespace rvx::inscripcion
