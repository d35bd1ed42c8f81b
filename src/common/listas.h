#pragma once
// Las listas que muestran los selectores de calles, localidades, contribuyentes y proveedores: una
// foto de cada catálogo en el orden en que se la recorre (por nombre y, a igual nombre, por código).
#include <memory>

namespace rvx {

class BaseDatos;
class RowSet;

std::shared_ptr<RowSet> ListaCalles(BaseDatos& bd);
std::shared_ptr<RowSet> ListaLocalidades(BaseDatos& bd);
// Contribuyentes directos (tipo 0, 'D') o clientes y proveedores de los agentes (tipo 1, 'I').
std::shared_ptr<RowSet> ListaContribuyentes(BaseDatos& bd, int tipo);

}  // namespace rvx
