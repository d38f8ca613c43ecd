-- Loading a scene whose file is malformed ends the run with status 2.
CS.Engine.SceneManager.LoadScene("Malformed")
