#pragma once
// La carga a mano de los anexos de la declaración (retenciones y percepciones sufridas): cada fila se
// graba apenas se escribe, numerada a continuación de las del contribuyente, período y tipo, y se
// borra de a una. Las filas importadas de archivos están en importacionanexo.h.
#include <QList>
#include <QString>

#include "declaration/declaracion.h"

namespace rvx::declaracion {

// Mayor número de orden del anexo del contribuyente, período y tipo (0 si no tiene filas).
qint64 UltimoOrden(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo);

// Agrega la fila del agente con el número siguiente e importe 0, y la devuelve.
FilaAnexo AgregarFilaAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo, Cuit agente);

// El importe de la fila con ese número de orden; false si la fila ya no está.
bool FijarImporteAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo, qint64 orden, double importe);

// Borra la fila con ese número de orden; false si ya no estaba.
bool BorrarFilaAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo, qint64 orden);

// La búsqueda mientras se escribe el C.U.I.T. del agente: la primera fila (en el orden de carga) cuyo
// agente es al menos lo escrito completado con ceros hasta 11 dígitos. Devuelve su índice si su
// C.U.I.T. empieza con lo escrito; -1 si no (ni filas, ni dígitos, o no coincide).
int BuscarAgente(const QList<FilaAnexo>& filas, const QString& digitosEscritos);

// Los controles del C.U.I.T. del agente al dejar su campo: el texto del aviso, o vacío si está bien.
extern const QString kCuitAgenteInvalido;       // "Cuit inválido."
extern const QString kMismoContribuyenteRet;    // "No puede retenerse el mismo contribuyente."
extern const QString kMismoContribuyentePer;    // "No puede percibirse el mismo contribuyente."
QString ControlarAgente(Cuit contribuyente, const QString& digitosAgente, QChar tipo);

// "El registro (CUIT) será eliminado permanentemente." + salto + "¿Está seguro?"
QString PreguntaBorrarFila(Cuit agente);

}  // namespace rvx::declaracion
