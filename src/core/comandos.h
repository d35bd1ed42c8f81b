#pragma once
// Órdenes sin ventana: "rvx-varno ORDEN [opciones]". Cada una es una clase; un registro las reúne.
#include <QMap>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <memory>

namespace rvx {

class BaseDatos;

// Opción "--nombre VALOR" (o "--nombre=VALOR") que una orden admite.
struct Opcion {
    QString nombre;  // con los guiones: "--carpeta"
    QString valor;   // cómo se muestra el valor en el uso: "DIR"
    bool obligatoria = false;
    bool bandera = false;  // sin valor: "--vista-previa"; leída vale "si"
};

// Opciones leídas: nombre (con guiones) → valor; los argumentos que no son opciones, aparte.
struct Opciones : QMap<QString, QString> {
    QStringList libres;
    bool bandera(const QString& nombre) const { return contains(nombre); }
};

class Comando {
public:
    virtual ~Comando() = default;
    virtual QString nombre() const = 0;
    virtual QString descripcion() const = 0;
    virtual QList<Opcion> opciones() const { return {}; }
    // Argumentos sueltos que admite, como se muestran en el uso ("ARCHIVO..."); vacío: ninguno.
    // Con texto, hace falta al menos uno.
    virtual QString libres() const { return {}; }

    // "nueva-base --carpeta DIR", "compactar [--carpeta DIR]".
    QString uso() const;
    // Línea de la lista de órdenes: uso y descripción.
    QString ayuda() const;

    // Lee las opciones (una desconocida, una repetida, una sin valor o un argumento de más: uso
    // incorrecto, 2, con el uso en "error"); mientras corre, los mensajes van a "error".
    // 0 bien, 1 falló, 2 uso incorrecto.
    int ejecutar(const QStringList& argumentos, QTextStream& salida, QTextStream& error);

protected:
    virtual int correr(const Opciones& opciones, QTextStream& salida, QTextStream& error) = 0;
};

// Orden que trabaja sobre la base de trabajo de --carpeta DIR (o de "Path" del perfil): deja el estado
// compartido apuntando a ella, la abre y se la da a "trabajar".
class ComandoConBase : public Comando {
public:
    QList<Opcion> opciones() const override;

protected:
    int correr(const Opciones& opciones, QTextStream& salida, QTextStream& error) final;
    virtual int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) = 0;
};

// Orden que trabaja sobre el archivo de la base de --carpeta DIR (o de "Path" del perfil) sin abrirlo
// antes: el que no se puede abrir (un archivo dañado) también es suyo.
class ComandoConArchivo : public Comando {
public:
    QList<Opcion> opciones() const override;

protected:
    int correr(const Opciones& opciones, QTextStream& salida, QTextStream& error) final;
    virtual int trabajar(const QString& archivo, const Opciones& opciones, QTextStream& salida, QTextStream& error) = 0;
};

class RegistroComandos {
public:
    static RegistroComandos& instancia();
    void registrar(std::unique_ptr<Comando> c);
    Comando* buscar(const QString& nombre) const;
    QStringList nombres() const;

private:
    std::map<QString, std::unique_ptr<Comando>> comandos_;
};

// Punto de entrada de las órdenes: argumentos sin el nombre del programa. Una orden puede tener un
// nombre de dos palabras ("imprimir ddjj"): se busca primero la palabra sola y después las dos.
int ejecutarComando(const QStringList& argumentos, QTextStream& salida, QTextStream& error);

// Registra las órdenes del núcleo (nueva-base, compactar, reparar).
void registrarComandosNucleo();

}  // namespace rvx
