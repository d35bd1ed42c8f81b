#pragma once
// Lo que comparten los programas de fuzzing: la aplicación de Qt, una carpeta temporal propia, los
// mensajes callados y una base de trabajo armada desde data/ con un contribuyente directo y un
// cliente del padrón. Cada programa define LLVMFuzzerTestOneInput; el mismo fuente se enlaza con
// libFuzzer (clang, -DRVX_FUZZ=ON) o con repeticion.cpp, que pasa un corpus entero (las pruebas).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace rvx {
class BaseDatos;
}

namespace rvx::fuzz {

// C.U.I.T. de la base de trabajo: un contribuyente directo y un cliente o proveedor.
inline constexpr const char* kDirecto = "20123456786";
inline constexpr const char* kCliente = "30500010912";

// La aplicación, la carpeta temporal, los mensajes callados y el día fijo (1/4/2026); una sola vez.
void iniciar();
// Carpeta temporal del proceso (se borra al salir).
QString carpeta();
// La base de trabajo, abierta en exclusiva y sin clave; se arma la primera vez.
BaseDatos& base();

// Corta el programa (para libFuzzer, una falla con su entrada guardada) si no se cumple lo que la
// regla promete.
void exigir(bool condicion, const char* que);

// Escribe el archivo entero en la subcarpeta "entrada" de la temporal (lejos de la base y del
// registro) y devuelve su ruta.
QString escribir(const QString& nombre, const QByteArray& contenido);

// La entrada partida en su primer renglón (el nombre de un archivo, sin barras ni caracteres de
// control, nunca vacío) y el resto (el contenido).
struct ArchivoEntrada {
    QString nombre;
    QByteArray contenido;
};
ArchivoEntrada archivoDeEntrada(const uint8_t* datos, size_t largo);

// Una importación de un archivo sobre la base de trabajo: escribe la entrada partida como archivo,
// llama a "importar" con su ruta dentro de una transacción que después se deshace (la base queda
// igual para la próxima entrada) y borra el archivo. Las fallas de la base o del disco que la
// importación avisa con una excepción son respuestas válidas a una entrada mala.
void importarEntrada(const uint8_t* datos, size_t largo, const std::function<void(BaseDatos& bd, const QString& ruta)>& importar);

}  // namespace rvx::fuzz
