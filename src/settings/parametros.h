#pragma once
// La fila de preferencias (8264Pref): los módulos que habilitan los menús, el recargo mensual y el
// gasto administrativo. La leen el arranque y el diálogo de parámetros; la escribe el diálogo.
#include <QString>
#include <optional>

#include "core/arranque.h"

namespace rvx {

class BaseDatos;

struct Preferencias {
    Modulos modulos;
    double recargo = 0;      // nPorcRec: recargo mensual en por ciento (moneda)
    double gastoAdm = 0;     // nGastoAdm: gasto administrativo (moneda)
};

// Lee la primera fila. Una tabla sin filas es el error 3021 ("No hay registro actual."); los del
// motor suben tal cual.
Preferencias leerPreferencias(BaseDatos& bd);
// Escribe los módulos, el recargo y el gasto en la primera fila; el resto de la fila queda como está.
void guardarPreferencias(BaseDatos& bd, const Preferencias& p);

// Los cuatro módulos de la base de trabajo; ante cualquier error lo informa («LeerParámetros») y los
// deja todos apagados.
Modulos LeerParametros();

// El recargo y el gasto son valores de moneda: cuatro decimales.
constexpr int kDecimalesMoneda = 4;
// Importe escrito por el usuario (LeerImporte) → valor de moneda; nullopt si no es un número (también
// si está vacío).
std::optional<double> leerImporteMoneda(const QString& texto);
// Valor guardado → texto para editar, con el símbolo decimal del formato regional, sin separador de
// miles ni ceros de más.
QString textoImporteMoneda(double valor);

}  // namespace rvx
