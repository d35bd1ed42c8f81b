#pragma once
// Clientes y proveedores de los agentes: las filas de [8264Con] de tipo 'I'. Lo que se guarda, lo que
// se controla antes de guardar y cómo se tratan las fallas de la base; la ventana frmp301 solo lo usa.
// Un contribuyente directo ('D') con el mismo CUIT es otra fila: nada de aquí la lee ni la toca.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "common/importes.h"
#include "core/basedatos.h"
#include "core/rowset.h"
#include "register/domicilio.h"

namespace rvx::clientes {

// Tipo de contribuyente de estas filas.
extern const QString kTipoCliente;  // "I"

// Lo que la ventana muestra y guarda de un cliente o proveedor.
// El cliente con su domicilio (los campos del domicilio, con sus nombres, son los de
// domicilio::Domicilio; el cliente no guarda estación postal ni teléfono).
struct Cliente : domicilio::Domicilio {
    Cuit cuit;
    QString razonSocial;
};

// ---- Filas ----

// Todos los clientes y proveedores, por CUIT: las filas de la grilla, de solo lectura.
std::shared_ptr<RowSet> AbrirGrilla(BaseDatos& bd);
// La fila del cliente, editable (8264Con con su clave nCuit y cTipoCont) con bloqueo optimista; sin
// filas si el CUIT no está cargado.
std::shared_ptr<RowSet> AbrirCliente(BaseDatos& bd, Cuit cuit);
// Los datos de la fila actual (nulos: textos vacíos y ceros; calle sin nombre: un blanco).
Cliente LeerFila(const RowSet& rs);
// La fila "fila" de la grilla, leída de nuevo de la base: lo que ve el usuario puede haber cambiado.
// Si otro la borró mientras tanto lanza ErrorBD 3167. La grilla se lee sin mover su cursor.
Cliente LeerDeGrilla(BaseDatos& bd, const RowSet& grilla, int fila);

// ---- Control antes de guardar ----

// En este orden: nombre sin texto, nombre de calle sin texto, código de localidad no mayor que 0.
domicilio::Validacion Validar(const Cliente& c);

// ---- Altas, cambios y bajas ----

// Agrega al conjunto (abierto con AbrirCliente) la fila del cliente. Cada falla pasa por el manejador
// estándar con la etiqueta "AddNewPer" y el título dado; true si quedó guardada.
bool Agregar(RowSet& rs, const Cliente& c, const QString& titulo);
// Escribe los datos sobre la fila abierta; fallas igual que en Agregar.
bool Modificar(RowSet& rs, const Cliente& c, const QString& titulo);
// Borra la fila abierta sin preguntar. Si otro ya la había borrado (3167) sigue como si nada; otra
// falla muestra "Error : n" + salto + descripción (crítico, título + " (Eliminar)") y devuelve false.
bool Eliminar(RowSet& rs, const QString& titulo);

}  // namespace rvx::clientes
